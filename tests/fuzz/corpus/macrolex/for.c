/* Counts i from 0 to 2 in a for loop with an empty body. */
void main(void)
{
   int i;
   for (i = 0; i < 3; i++) { }
}
