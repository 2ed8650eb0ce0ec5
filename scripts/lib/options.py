"""The usual command-line conventions for the Python scripts, as options.sh
gives them to the shell scripts."""

import sys


def check_options(doc, arguments, known, most_operands):
    """The status to end with after --help or a wrong command line, else None.

    doc: the script's docstring, whose usage starts at "Usage:"; arguments:
    sys.argv; known: the options the script takes."""
    usage = doc[doc.index("Usage:"):]
    name = arguments[0].rsplit("/", 1)[-1]
    for word in arguments[1:]:
        if word in ("-h", "--help"):
            print(usage, end="")
            return 0
        if word.startswith("-") and word not in known:
            print(f"{name}: unknown option {word}\n{usage}", end="", file=sys.stderr)
            return 2
    if len(arguments) - 1 > most_operands:
        print(f"{name}: unexpected argument {arguments[most_operands + 1]}\n{usage}", end="",
              file=sys.stderr)
        return 2
    return None
