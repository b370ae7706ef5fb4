// The file built-ins in the macro's own directory.
void main(void)
{
   int h;
   char *r;
   h = FILEOPEN('data.txt', 'r');
   r = '';
   while (FILERECREAD(h, r) == 'OK') MSG(r);
   FILECLOSE(h);
   // h is reused here, so data.txt had to be closed first.
   h = FILEOPEN('out.txt', 'w');
   FILERECWRITE(h, 'written');
   FILECLOSE(h);
   FILECOPY('out.txt', 'copy.txt');
   // The answer is compared as a string; only the copy is deleted, leaving out.txt for FILEPRINT.
   if (FILEEXIST('copy.txt') == 'TRUE') FILEDELETE('copy.txt');
   if (FILEISDIR('sub') == 'FALSE') MSG('no sub');
   MSG(GETENV('HOME'));
   PUTENV('FUZZ=1');
   FILEPRINT('out.txt');
   DLLEPCALL('kov45l', 'main');
}
