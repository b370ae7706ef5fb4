/* Gives one case label eleven comma-separated values that share one break. */
void main(void)
{
   int x;
   switch (x) {
      case 1,2,3,4,5,6,7,8,9,10,11:
         break;
   }
}
