/* Mixes both quote styles, hex and letter escapes, an empty literal and names containing dots, $
   and @. */
void main(void)
{
   char *s;
   int a.b$c_d@e;
   s = 'A\x41\x2a\t\n' ;
   s = "\"quoted\" \\ \? \a\b\f\r\v";
   s = '';
   if (a.b$c_d@e =>  1) { }
}
