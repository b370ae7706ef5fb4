// Counts the words of some lines, and finds the longest word.
char *lines[];
// Shared with measure(), which raises it together with word, so the two describe the same word.
int longest = 0;
char *word;

void main(void)
{
   int i, n, k, total;
   char *words[];
   lines[0] = 'the quick  brown fox';
   lines[1] = '';
   lines[2] = 'jumps over, the lazy dog';
   total = 0;
   i = 0;
   while (i < 3) {
      n = STRPARSE(words, lines[i], ' ,');
      total += n;
      k = 0;
      while (k < n) {
         measure(words[k]);
         k++;
      }
      i++;
   }
   MSG(STRCOMPOSE('words: ', total, ', longest: ', word, ' (', longest, ')'));
}

void measure(char *w)
{
   // The strict comparison keeps the first of equally long words: quick (5) stays when brown (5)
   // follows.
   if (STRLEN(w) > longest) {
      longest = STRLEN(w);
      word = w;
   }
}
