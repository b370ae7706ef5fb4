// Switch sections, the remainder and a default in the middle.
void main(void)
{
   int i;
   char *out;
   out = '';
   i = 1;
   while (i <= 15) {
      switch (i % 15) {
         case 0: STRCAT(out, 'FizzBuzz '); break;
         case 3, 6, 9, 12: STRCAT(out, 'Fizz '); break;
         case 5, 10: STRCAT(out, 'Buzz '); break;
         default: STRCAT(out, STRCOMPOSE(i, ' ')); break;
      }
      i = i + 1;
   }
   STRSTRIPTRAILING(out, ' ');
   MSG(out);
}
