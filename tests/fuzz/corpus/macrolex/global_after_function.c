/* Assigns 1 to a parameter whose name a global declared after the function also bears. */
void main(int total)
{
   total = 1;
}
int total;
