// No precedence: operators apply left to right.
int x, y;
int a[];
void main(void)
{
   int i;
   x = 2 + 3 * 4;        // 20
   x = 2 + (3 * 4);      // 14
   x *= 2 + 3;           // x = x * 2 + 3
   i++;
   ++i;
   a[i]--;
   --a[2];
   x = -5;
   y = x - 1 - 2 % 3 / 4;
   y += STRLEN('abc') * (x + (y - 1));
}
