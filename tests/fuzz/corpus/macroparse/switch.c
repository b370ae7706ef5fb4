/* Switches over number lists, a negative label and a string, with default placed before the last
   case. */
void main(void)
{
   int x;
   switch (x) {
      case 1, 2, 3:
         x = 0;
         break;
      case -1:
         break;
      default:
         x = 9;
         break;
      case 'seven':
         if (x == 1) {
            x = 2;
         }
         break;
   }
}
