// A section without break runs on: the next label nests in it, and the
// switch's closing brace ends the section, so the function never ends.
void main(void)
{
   int x;
   switch (x) {
      case 1, 2, 3:
         x = 0;
         break;
      case -1:
         break;
      case 'seven':
      case 8:
         x = 8;
         break;
      default:
         x = 9;
         break;
   }
}
