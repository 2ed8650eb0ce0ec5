# Sourced by the scripts, before they do anything, for the usual command-line
# conventions. $usage holds the script's usage text.

# "--help" or "-h" as the first word: the usage on stdout, status 0. For the
# scripts that hand their other words on to the program they run.
answer_help() {
  case ${1:-} in
    -h | --help)
      printf '%s\n' "$usage"
      exit 0
      ;;
  esac
}

# Any word "--help" or "-h" answers as above; any other word starting with
# "-" is refused: a line naming it and the usage on stderr, status 2.
refuse_options() {
  local word
  for word in "$@"; do
    answer_help "$word"
    if [[ $word == -* ]]; then
      printf '%s: unknown option %s\n%s\n' "$(basename "$0")" "$word" "$usage" >&2
      exit 2
    fi
  done
}

# For the scripts that take no words at all: "--help" answers as above, any
# other word is refused the same way.
refuse_arguments() {
  refuse_options "$@"
  if [[ $# -gt 0 ]]; then
    printf '%s: takes no arguments\n%s\n' "$(basename "$0")" "$usage" >&2
    exit 2
  fi
}
