/* Mixes &&, || and negation with calls, bare truth tests and empty branches. */
int x;
void main(void)
{
   int a, b, c;
   if (a == 1 && b == 2 || c == 3)
      a = 0;
   else if (!a)
      b = 1;
   while (a < 10 && b >= 0) {
      a = a + 1;
   }
   if (x == f(a) + 1) { }
   if (a) else b = 2;
   if (a != 'x' || b <= c) ;
}
int f(int n) { return n; }
