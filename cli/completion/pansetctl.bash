# bash completion for pansetctl. The commands, options and target kinds are
# asked of the program itself (its --help), and the targets of queues and
# spooler printers of its `targets` command, so this file never falls
# behind it.
_pansetctl() {
    local cur prev words cword
    # A target holds a colon, which is no word break here.
    _init_completion -n : 2>/dev/null || {
        cur=${COMP_WORDS[COMP_CWORD]}
        prev=${COMP_WORDS[COMP_CWORD-1]}
        words=("${COMP_WORDS[@]}")
        cword=$COMP_CWORD
    }
    local program=${words[0]}
    local command="" i
    for ((i = 1; i < cword; i++)); do
        case ${words[i]} in
            -*) ;;
            *) command=${words[i]}; break ;;
        esac
    done
    if [[ -z $command ]]; then
        local commands
        commands=$("$program" --help 2>/dev/null |
            awk '/^Subcommands:/ {on = 1; next} on && /^  [a-z]/ {print $1} on && /^$/ {on = 0}')
        COMPREPLY=($(compgen -W "$commands --help --help-all --version" -- "$cur"))
        return
    fi
    case $prev in
        --format) COMPREPLY=($(compgen -W "table json" -- "$cur")); return ;;
        --model) COMPREPLY=($(compgen -W "PANSETA2 PANSETB2 PANSET PANSETB1 PANSETA1" -- "$cur")); return ;;
        --backup | -o | --output) COMPREPLY=($(compgen -d -- "$cur")); return ;;
        --targets-from) COMPREPLY=($(compgen -f -- "$cur")); return ;;
        --wait | --jobs | --timeout | --retries) COMPREPLY=(); return ;;
    esac
    if [[ $cur == -* ]]; then
        local options
        options=$("$program" "$command" --help 2>/dev/null |
            grep -oE '(^|[ ,])--?[A-Za-z][A-Za-z-]*' | tr -d ' ,' | sort -u)
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
    elif [[ $cur == device:* ]]; then
        local path
        COMPREPLY=()
        while IFS= read -r path; do
            COMPREPLY+=("device:$path")
        done < <(compgen -f -- "${cur#device:}")
    elif [[ $cur == *:* ]]; then
        # The queues and spooler printers this machine reaches.
        COMPREPLY=($(compgen -W "$("$program" targets 2>/dev/null | cut -f1)" -- "$cur"))
    else
        local kinds
        kinds=$("$program" --help 2>/dev/null | sed -nE 's/^(TARGET:)? +([a-z]+:)[A-Z].*/\2/p')
        COMPREPLY=($(compgen -f -- "$cur") $(compgen -W "$kinds" -- "$cur"))
    fi
    # Offered without what bash already holds before the last colon.
    declare -F __ltrim_colon_completions >/dev/null && __ltrim_colon_completions "$cur"
}
complete -F _pansetctl pansetctl
