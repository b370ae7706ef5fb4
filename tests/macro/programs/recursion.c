// A recursive function with locals, and values that stay apart.
void main(void)
{
   MSG(STRCOMPOSE('fact(10) = ', fact(10)));
   MSG(STRCOMPOSE('fib(12) = ', fib(12)));
   if (fact(3) == fact(4)) MSG('wrong'); else MSG('fact(3) != fact(4)');
}

int fact(int n)
{
   if (n <= 1) return 1;
   return n * fact(n - 1);
}

int fib(int n)
{
   int a, b, t;
   a = 0;
   b = 1;
   while (n > 0) {
      t = a + b;
      a = b;
      b = t;
      n--;
   }
   return a;
}
