# bash completion for pansetctl. The commands and options are asked of the
# program itself (its --help), so this file never falls behind it.
_pansetctl() {
    local cur prev words cword
    _init_completion 2>/dev/null || {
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
    elif [[ $cur == lan:* || $cur == printer:* ]]; then
        COMPREPLY=()
    else
        COMPREPLY=($(compgen -f -- "$cur") $(compgen -W "lan: printer:" -- "$cur"))
    fi
}
complete -F _pansetctl pansetctl
