// Editing a text in place.
void main(void)
{
   char *s, *w;
   s = 'hello world';
   STRINSSUBSTR(s, ',', 6);
   // The comma inserted first moves the w from position 7 to 8, counting from 1, so order matters.
   STROVLSUBSTR(s, 'W', 8);
   w = STRPARSEWORD(s, 9);
   STRUPR(w);
   STRCENTER(w, '-', 9);
   MSG(s);
   MSG(w);
   MSG(STRFINDSUBSTR(s, 'o', 6));
   STRDELSUBSTR(s, 1, 7);
   MSG(STRREV(s));
   if (STRISINSET('lro', s) && !STRISDIGIT(s)) MSG('found');
}
