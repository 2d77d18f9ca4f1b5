# bash completion for shunshu-cli: its commands, the actions of business,
# the options each command takes and the values of --format, --lang,
# --formula, --roll, --calendar, --weekend and the file options (--official
# among them).
# Installed as share/bash-completion/completions/shunshu-cli.

_shunshu_cli() {
    local cur=${COMP_WORDS[COMP_CWORD]}
    local prev=
    ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
    # "--format=c": bash splits the word at "=" (COMP_WORDBREAKS), or not.
    if [[ $cur == = ]]; then
        cur=
    elif [[ $prev == = ]] && ((COMP_CWORD > 1)); then
        prev=${COMP_WORDS[COMP_CWORD - 2]}
    elif [[ $cur == --*=* ]]; then
        prev=${cur%%=*}
        cur=${cur#*=}
    fi

    local valued='--formula --lang --format --count --roll --calendar --weekend --closed-file --open-file --official'
    local command= action= i word
    # The command and, for business, its action: the first words that are
    # neither options nor their values.
    for ((i = 1; i < COMP_CWORD; i++)); do
        word=${COMP_WORDS[i]}
        if [[ $word == = ]]; then
            ((i++))
            continue
        fi
        [[ $word == -* ]] && {
            [[ " $valued " == *" $word "* && ${COMP_WORDS[i + 1]} != = ]] && ((i++))
            continue
        }
        if [[ -z $command ]]; then
            command=$word
        elif [[ $command == business && -z $action ]]; then
            action=$word
        fi
    done

    local IFS=$'\n'
    case $prev in
        --format)
            if [[ ($command == business && $action != closed) || $command == verify ]]; then
                COMPREPLY=($(compgen -W $'text\ncsv\njson' -- "$cur"))
            else
                COMPREPLY=($(compgen -W $'text\ncsv\njson\nics' -- "$cur"))
            fi
            return ;;
        --lang)
            COMPREPLY=($(compgen -W $'ja\nen' -- "$cur"))
            return ;;
        --formula)
            COMPREPLY=($(compgen -W $'ephemeris\nnew\nprevious' -- "$cur"))
            return ;;
        --calendar)
            COMPREPLY=($(compgen -W $'national\nbanks\ngovernment\nexchange' -- "$cur"))
            return ;;
        --roll)
            COMPREPLY=($(compgen -W $'following\npreceding\nmodified-following\nmodified-preceding' -- "$cur"))
            return ;;
        --weekend)
            # A comma list: complete the day after the last comma.
            local done=
            [[ $cur == *,* ]] && done=${cur%,*},
            COMPREPLY=($(compgen -P "$done" -W $'mon\ntue\nwed\nthu\nfri\nsat\nsun' -- "${cur##*,}"))
            return ;;
        --closed-file | --open-file | --official)
            COMPREPLY=($(compgen -f -- "$cur"))
            return ;;
        --count)
            return ;;
    esac

    local options
    case $command in
        '') options=$'--help\n--version' ;;
        listing) options=$'--astro\n--help' ;;
        day) options=$'--formula\n--official\n--lang\n--help' ;;
        year | month | range) options=$'--formula\n--official\n--lang\n--format\n--bom\n--help' ;;
        next | previous) options=$'--count\n--formula\n--official\n--lang\n--format\n--bom\n--help' ;;
        verify) options=$'--formula\n--official\n--lang\n--format\n--bom\n--help' ;;
        business)
            options=$'--calendar\n--banks\n--weekend\n--closed-file\n--open-file\n--formula\n--official\n--lang\n--format\n--bom\n--help'
            [[ $action == add || $action == adjust || -z $action ]] && options+=$'\n--roll' ;;
    esac
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
        return
    fi
    case $command in
        '') COMPREPLY=($(compgen -W $'listing\nday\nyear\nmonth\nrange\nnext\nprevious\nbusiness\nverify' -- "$cur")) ;;
        listing) COMPREPLY=($(compgen -W $'3\n9\nmarch\nseptember' -- "$cur")) ;;
        business)
            if [[ -z $action ]]; then
                COMPREPLY=($(compgen -W $'is\nadjust\nadd\ncount\nlist\nclosed' -- "$cur"))
            else
                COMPREPLY=($(compgen -W today -- "$cur"))
            fi ;;
        day | range | next | previous) COMPREPLY=($(compgen -W today -- "$cur")) ;;
        verify) COMPREPLY=($(compgen -f -- "$cur")) ;;
    esac
}

complete -F _shunshu_cli shunshu-cli
