void main(void)
{
   int x;x = 1;
   x = 2;
}
