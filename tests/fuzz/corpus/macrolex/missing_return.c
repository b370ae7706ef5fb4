/* An int function whose body ends at an assignment, with no return statement. */
int count(void)
{
   int x;
   x = 1;
}
