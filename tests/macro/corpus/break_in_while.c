/* Puts a break directly in a while body, with no switch. */
void main(void)
{
   int x;
   while (x) {
      break;
   }
}
