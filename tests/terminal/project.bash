# Steps the real-terminal tests of projects share; sourced after terminal.bash.
keys() { tmux -S "$sock" send-keys "$@"; sleep 0.3; }
type_command() { keys -l "$1"; keys Enter; }
# Selects the row of the list that shows a text, then types a letter on it.
row_letter() {  # text, letter
  local row
  wait_for "$1" 5
  row=$(row_of "$1")
  [ -n "$row" ] || fail "no row $1"
  click "$(column_of "$1" "$row")" "$row"
  sleep 0.3
  keys -l "$2"
}
# In a project just selected that has no files: AddBulk of the COBOL files of
# $work/src.
add_cobol_files() {
  wait_for "Click on 'Add' or 'AddBulk' to add files to project." 5
  keys Enter
  wait_for "File List for DEMO" 5
  keys M-u
  wait_for "Add Files to Project" 5
  keys -l "$work/src"
  keys Tab
  keys -l "*.cbl"
  keys Enter
}
