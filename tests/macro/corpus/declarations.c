/* Globals come before each function; /* comments nest */ and
   statements between functions run before the first function. */
int n, m;
char *name, *list[];
bool const DEBUG = FALSE;
char const *TITLE = "Title";
n = 4;
void main(void)
{
   int k = n + 1;
   char *s = TITLE;
   BYTE *b;
   name = 'it''s';
}
int late;
late = 2;
int helper(int x, char *words[])
{
   return (x);
}
