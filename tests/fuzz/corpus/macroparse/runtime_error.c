// A run-time error stops the macro where it stands.
void main(void)
{
   int i;
   i = 3;
   MSG('before');
   while (i >= 0) {
      MSG(12 / i);
      i--;
   }
   MSG('not reached');
}
