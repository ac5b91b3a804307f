; Settings of the English spelling library EngSpell. Its word list (Dict.d) and
; affix rules (Dict.i) are Hunspell's US English dictionary.
[Spell]
; How many suggestions a misspelt word gets, 1 to 12.
Suggestions=12
