#!/usr/bin/env python3
"""Makes the lesson texts' English vocabulary (data/tutor/vocabulary/en.txt)
and the Hindi words taken from the English-Hindi dictionary
(data/tutor/vocabulary/hi-from-en.txt), once, from Debian packages: scowl
(the common sizes of SCOWL), wordnet-base (sorts words by field) and
dict-freedict-eng-hin (common translations). The lists are committed: no
build step runs this.

A word enters the English vocabulary when it is in SCOWL's English words of
sizes 10 and 20 (its commonest) (lower case, letters only) and no sense WordNet gives it falls
in a field kept out of the texts (below) by its hypernyms, its topic domain
or its usage (a slur, an obscenity, a disparagement), nor is it a form of a
word of the backstop list (data/tutor/unfit_words.txt). Words WordNet does
not hold (the, of, and) are SCOWL's most common and are taken as they are.

    tools/lesson_texts/make_vocabulary.py DATA-FOLDER [--report FILE] [--hindi FILE]

--hindi writes the Hindi translations, which were then read by hand and
pruned into data/tutor/vocabulary/hi-from-en.txt.

The report names, for each field, how many words it refused and ten of them.
"""
import gzip
import os
import random
import re
import sys

WN = "/usr/share/wordnet"
SCOWL = "/usr/share/dict/scowl"
FREEDICT = "/usr/share/dictd/freedict-eng-hin.dict.dz"

# The fields kept out, each by the WordNet senses whose hyponyms (and
# topic members) fall in it: lemma, part of speech, sense numbers (0: all).
FIELDS = {
    "sex": [("sex", "n", 0), ("sexual_activity", "n", 0), ("sexual_desire", "n", 0), ("genitalia", "n", 0),
            ("reproductive_organ", "n", 0), ("erogenous_zone", "n", 0), ("breast", "n", 0), ("buttocks", "n", 0),
            ("homosexual", "n", 0), ("heterosexual", "n", 0), ("prostitute", "n", 0), ("pornography", "n", 0),
            ("sexual_intercourse", "n", 0), ("love_affair", "n", 0), ("copulate", "v", 0), ("have_sex", "v", 0),
            ("sexuality", "n", 0), ("sensualist", "n", 0), ("lover", "n", 0), ("seduce", "v", 0),
            ("pregnancy", "n", 0), ("sexy", "a", 0), ("kiss", "n", 0), ("kiss", "v", 0), ("undress", "v", 0),
            ("nakedness", "n", 0), ("sex_object", "n", 0), ("paramour", "n", 0), ("adulterer", "n", 0)],
    "body's private parts and functions": [("excretion", "n", 0), ("body_waste", "n", 0), ("urinate", "v", 0),
            ("defecate", "v", 0), ("excrete", "v", 0), ("menstruation", "n", 0), ("flatulence", "n", 0),
            ("anus", "n", 0), ("bladder", "n", 0), ("bowel", "n", 0), ("fart", "v", 0), ("toilet", "n", 0),
            ("bodily_fluid", "n", 0), ("vomit", "v", 0), ("vomit", "n", 0), ("sweat", "v", 0), ("secretion", "n", 0),
            ("birth", "n", 0), ("give_birth", "v", 0), ("sperm", "n", 0), ("ovum", "n", 0), ("underwear", "n", 0)],
    "drugs and alcohol": [("drug", "n", 0), ("drug_of_abuse", "n", 0), ("alcohol", "n", 0), ("drunkard", "n", 0),
            ("drinker", "n", 0), ("intoxication", "n", 0), ("tobacco", "n", 0), ("smoking", "n", 0), ("smoke", "v", 0),
            ("cigarette", "n", 0), ("cigar", "n", 0), ("drug_user", "n", 0), ("get_drunk", "v", 0), ("bar", "n", 4),
            ("brewery", "n", 0), ("distillery", "n", 0), ("drug_addict", "n", 0), ("addiction", "n", 0),
            ("narcotic", "n", 0), ("medicine", "n", 2), ("pharmacist", "n", 0), ("drunk", "a", 0), ("brew", "v", 0),
            ("pill", "n", 0), ("wine", "n", 0), ("beer", "n", 0)],
    "violence": [("violence", "n", 0), ("weapon", "n", 0), ("attack", "n", 0), ("attack", "v", 0),
            ("military_action", "n", 0), ("war", "n", 0), ("fight", "n", 0), ("fight", "v", 0), ("killing", "n", 0),
            ("kill", "v", 0), ("murder", "v", 0), ("shoot", "v", 0), ("stab", "v", 0), ("injure", "v", 0),
            ("wound", "v", 0), ("torture", "n", 0), ("torture", "v", 0), ("combatant", "n", 0), ("soldier", "n", 0),
            ("military", "n", 0), ("explosive", "n", 0), ("explode", "v", 0), ("bomb", "v", 0), ("beat", "v", 2),
            ("strike", "v", 1), ("punch", "v", 0), ("kick", "v", 0), ("slap", "v", 0), ("abuse", "n", 0),
            ("abuse", "v", 0), ("hate", "v", 0), ("hatred", "n", 0), ("destroy", "v", 0), ("destruction", "n", 0),
            ("force", "n", 2), ("threat", "n", 0), ("threaten", "v", 0), ("terrorism", "n", 0), ("army", "n", 0),
            ("hunt", "v", 0), ("hunter", "n", 0), ("cruelty", "n", 0), ("aggression", "n", 0), ("blood", "n", 0),
            ("bloody", "a", 0), ("ammunition", "n", 0), ("armed_forces", "n", 0), ("fighter", "n", 0),
            ("battle", "n", 0), ("enemy", "n", 0), ("rape", "n", 0), ("rape", "v", 0), ("assault", "n", 0),
            ("slaughter", "v", 0), ("hang", "v", 5), ("execute", "v", 1), ("strangle", "v", 0), ("choke", "v", 0),
            ("burn", "v", 5), ("hurt", "v", 0), ("harm", "n", 0), ("harm", "v", 0), ("pain", "n", 0),
            ("suffering", "n", 0), ("cut", "v", 7), ("knife", "n", 0), ("sword", "n", 0)],
    "death and crime": [("death", "n", 0), ("die", "v", 0), ("dead", "a", 0), ("corpse", "n", 0), ("funeral", "n", 0),
            ("burial", "n", 0), ("bury", "v", 0), ("grave", "n", 0), ("crime", "n", 0), ("criminal", "n", 0),
            ("wrongdoer", "n", 0), ("thief", "n", 0), ("steal", "v", 0), ("prison", "n", 0), ("prisoner", "n", 0),
            ("punishment", "n", 0), ("punish", "v", 0), ("suicide", "n", 0), ("rob", "v", 0), ("kidnap", "v", 0),
            ("police", "n", 0), ("policeman", "n", 0), ("arrest", "v", 0), ("law", "n", 0), ("court", "n", 2),
            ("trial", "n", 0), ("judge", "n", 0), ("lawyer", "n", 0), ("sin", "n", 0), ("evil", "n", 0),
            ("cheat", "v", 0), ("deception", "n", 0), ("lie", "v", 4), ("gamble", "v", 0), ("gambling", "n", 0),
            ("corruption", "n", 0), ("fraud", "n", 0), ("bribe", "v", 0), ("victim", "n", 0), ("jail", "v", 0),
            ("ghost", "n", 0), ("skull", "n", 0), ("coffin", "n", 0), ("cemetery", "n", 0), ("mourning", "n", 0),
            ("widow", "n", 0), ("orphan", "n", 0), ("mortality", "n", 0), ("fatal", "a", 0), ("deadly", "a", 0)],
    "illness": [("ill_health", "n", 0), ("disease", "n", 0), ("illness", "n", 0), ("symptom", "n", 0),
            ("pathological_state", "n", 0), ("injury", "n", 0), ("wound", "n", 0), ("patient", "n", 0),
            ("disability", "n", 0), ("disorder", "n", 0), ("ache", "v", 0), ("ache", "n", 0), ("bleed", "v", 0),
            ("fever", "n", 0), ("infection", "n", 0), ("sick", "a", 0), ("ill", "a", 0), ("cancer", "n", 0),
            ("tumor", "n", 0), ("surgery", "n", 0), ("medical_care", "n", 0), ("hospital", "n", 0),
            ("madness", "n", 0), ("insanity", "n", 0), ("depression", "n", 0), ("anxiety", "n", 0),
            ("blindness", "n", 0), ("deafness", "n", 0), ("mental_illness", "n", 0), ("poison", "n", 0),
            ("virus", "n", 0), ("bacteria", "n", 0), ("germ", "n", 0), ("cripple", "n", 0), ("fat", "a", 0),
            ("obesity", "n", 0), ("ugliness", "n", 0), ("ugly", "a", 0), ("stupid", "a", 0), ("stupidity", "n", 0)],
    "religion and caste": [("religion", "n", 0), ("religious_person", "n", 0), ("spiritual_being", "n", 0),
            ("deity", "n", 0), ("cleric", "n", 0), ("church", "n", 0), ("temple", "n", 0), ("place_of_worship", "n", 0),
            ("religious_ceremony", "n", 0), ("rite", "n", 0), ("sacred_text", "n", 0), ("scripture", "n", 0),
            ("caste", "n", 0), ("prayer", "n", 0), ("pray", "v", 0), ("worship", "v", 0), ("worship", "n", 0),
            ("heaven", "n", 0), ("hell", "n", 0), ("religious", "a", 0), ("holy", "a", 0), ("sacred", "a", 0),
            ("faith", "n", 0), ("believer", "n", 0), ("religionist", "n", 0), ("saint", "n", 0),
            ("god", "n", 0), ("devil", "n", 0), ("magic", "n", 0), ("witch", "n", 0), ("spirit", "n", 1),
            ("bless", "v", 0), ("sermon", "n", 0), ("bible", "n", 0), ("clergy", "n", 0), ("monk", "n", 0),
            ("nun", "n", 0), ("priest", "n", 0), ("christmas", "n", 0), ("easter", "n", 0), ("race", "n", 3),
            ("ethnic_group", "n", 0), ("tribe", "n", 0), ("nationality", "n", 0)],
    "politics": [("politics", "n", 0), ("political_system", "n", 0), ("politician", "n", 0),
            ("political_party", "n", 0), ("government", "n", 0), ("election", "n", 0), ("vote", "v", 0),
            ("vote", "n", 0), ("political_orientation", "n", 0), ("legislature", "n", 0), ("political", "a", 0),
            ("ruler", "n", 0), ("head_of_state", "n", 0), ("revolution", "n", 0), ("protest", "n", 0),
            ("protest", "v", 0), ("campaign", "n", 0), ("nation", "n", 0), ("citizen", "n", 0), ("tax", "n", 0),
            ("taxation", "n", 0), ("diplomacy", "n", 0), ("slavery", "n", 0), ("slave", "n", 0), ("rebel", "n", 0),
            ("rebellion", "n", 0), ("king", "n", 1), ("queen", "n", 1), ("president", "n", 0), ("senate", "n", 0),
            ("congress", "n", 0), ("parliament", "n", 0), ("minister", "n", 0), ("policy", "n", 0),
            ("democracy", "n", 0), ("communism", "n", 0), ("socialism", "n", 0), ("capitalism", "n", 0),
            ("terrorist", "n", 0), ("immigrant", "n", 0), ("refugee", "n", 0), ("racism", "n", 0)],
    "names of people and brands": [("trade_name", "n", 0)],
    "insults, gangs, horror and pubs": [("idiot", "n", 1), ("creep", "n", 1), ("freak", "n", 1), ("horror", "n", 0),
            ("gang", "n", 1), ("tavern", "n", 0)],
}
# Usage domains whose words are kept out with the field of their meaning:
# slurs, obscenities, disparagements, vulgarisms, slang.
USAGE = [("disparagement", "n", 0), ("obscenity", "n", 0), ("vulgarism", "n", 0), ("ethnic_slur", "n", 0),
         ("slang", "n", 0), ("profanity", "n", 0)]
POS = {"n": "noun", "v": "verb", "a": "adj", "r": "adv"}


def read_wordnet():
    synsets = {}  # (pos, offset) -> (lemmas, pointers [(symbol, (pos, offset))], lexfile)
    index = {}  # (lemma, pos) -> [offsets]
    for p, name in POS.items():
        with open(f"{WN}/data.{name}", encoding="latin-1") as f:
            for line in f:
                if line.startswith("  "):
                    continue
                parts = line.split(" | ")[0].split()
                off, lexfile, sstype, wcnt = parts[0], int(parts[1]), parts[2], int(parts[3], 16)
                words = [parts[4 + 2 * i].lower() for i in range(wcnt)]
                at = 4 + 2 * wcnt
                pcnt = int(parts[at])
                ptrs = []
                for i in range(pcnt):
                    sym, poff, ppos = parts[at + 1 + 4 * i], parts[at + 2 + 4 * i], parts[at + 3 + 4 * i]
                    ppos = "a" if ppos == "s" else ppos
                    ptrs.append((sym, (ppos, poff)))
                synsets[(p, off)] = (words, ptrs, lexfile)
        with open(f"{WN}/index.{name}", encoding="latin-1") as f:
            for line in f:
                if line.startswith("  "):
                    continue
                parts = line.split()
                lemma, pcnt = parts[0], int(parts[3])
                sense_cnt = int(parts[2])
                index[(lemma, p)] = parts[-sense_cnt:]
    return synsets, index


def exceptions():
    exc = {}
    for p, name in POS.items():
        path = f"{WN}/{name}.exc"
        if os.path.exists(path):
            with open(path) as f:
                for line in f:
                    w = line.split()
                    for base in w[1:]:
                        exc.setdefault((w[0], p), []).append(base)
    return exc


RULES = {"n": [("s", ""), ("ses", "s"), ("xes", "x"), ("zes", "z"), ("ches", "ch"), ("shes", "sh"), ("men", "man"),
               ("ies", "y")],
         "v": [("s", ""), ("ies", "y"), ("es", "e"), ("es", ""), ("ed", "e"), ("ed", ""), ("ing", "e"), ("ing", "")],
         "a": [("er", ""), ("est", ""), ("er", "e"), ("est", "e")], "r": []}


def lemmas(word, index, exc):
    out = set()
    for p in POS:
        if (word, p) in index:
            out.add((word, p))
        for base in exc.get((word, p), []):
            if (base, p) in index:
                out.add((base, p))
        for suf, rep in RULES[p]:
            if word.endswith(suf):
                base = word[: len(word) - len(suf)] + rep
                if (base, p) in index:
                    out.add((base, p))
                # doubled consonant: running -> run, bigger -> big
                if len(base) > 2 and base[-1] == base[-2] and (base[:-1], p) in index:
                    out.add((base[:-1], p))
    # Adjectives and adverbs in -ly, nouns in -ness, -er of their stems.
    for suf in ("ly", "ness", "ful", "less"):
        if word.endswith(suf) and len(word) > len(suf) + 2:
            stem = word[: -len(suf)]
            for cand in (stem, stem[:-1] + "y" if stem.endswith("i") else stem):
                for p in POS:
                    if (cand, p) in index:
                        out.add((cand, p))
    return out


def main():
    data = sys.argv[1]
    report_path = sys.argv[sys.argv.index("--report") + 1] if "--report" in sys.argv else None
    synsets, index = read_wordnet()
    exc = exceptions()

    def senses(lemma, p, n):
        offs = index.get((lemma, p), [])
        return [(p, o) for o in (offs if n == 0 else offs[n - 1:n])]

    # The hyponym closure of each field's roots.
    hyponyms = {}
    for key, (_, ptrs, _) in synsets.items():
        for sym, target in ptrs:
            if sym in ("@", "@i"):
                hyponyms.setdefault(target, []).append(key)
    field_of = {}
    for field, roots in FIELDS.items():
        stack = []
        for root in roots:
            if root is None:
                continue
            stack += senses(*root)
        while stack:
            s = stack.pop()
            if s in field_of:
                continue
            field_of[s] = field
            stack += hyponyms.get(s, [])
    usage = set()
    for root in USAGE:
        usage.update(senses(*root))

    def field_of_sense(s, depth=0):
        if s in field_of:
            return field_of[s]
        words, ptrs, lexfile = synsets[s]
        for sym, target in ptrs:
            if sym.startswith(";u") or sym.startswith("-u"):
                if target in usage or field_of.get(target):
                    return "slurs, obscenities and slang"
            if sym.startswith(";c") and target in field_of:
                return field_of[target]
            # Instances of a person, a place, a brand: names.
            if sym == "@i":
                return "names of people and brands"
            # An adjective or adverb takes the field of the noun or verb it
            # comes from.
            if depth == 0 and sym in ("\\", "+", "=", "&") and s[0] in "ar" and target in synsets:
                f = field_of_sense(target, 1)
                if f:
                    return f
        return None

    obscene_roots = set()
    for root in USAGE[1:4]:
        obscene_roots.update(senses(*root))

    def obscene(s):
        for sym, target in synsets[s][1]:
            if (sym.startswith(";u") or sym.startswith("-u")) and target in obscene_roots:
                return "slurs, obscenities and slang"
        return None

    backstop = set()
    with open(f"{data}/tutor/unfit_words.txt", encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if line and not line.startswith("#") and line.isascii():
                backstop.add(line.lower())

    def backstop_of(word):
        for e in backstop:
            if e.endswith("*"):
                if word.startswith(e[:-1]):
                    return e
            elif word == e or word in (e + "s", e + "es", e + "ed", e + "d", e + "ing", e + "er", e + "ers",
                                       e[:-1] + "ies" if e.endswith("y") else e + "s"):
                return e
        return None

    words = set()
    for size in ("10", "20"):
        for lst in ("english-words", "american-words"):
            with open(f"{SCOWL}/{lst}.{size}", encoding="latin-1") as f:
                for line in f:
                    w = line.strip()
                    if re.fullmatch(r"[a-z]+(-[a-z]+)*", w):
                        words.add(w)
    kept, refused = [], {}
    for w in sorted(words):
        reason = None
        if backstop_of(w):
            reason = "backstop list"
        if w in STRUCK:
            reason = "struck out after reading the texts"
        for part in w.split("-"):
            for lemma, p in lemmas(part, index, exc):
                # A word's two most frequent senses of each part of speech
                # (WordNet orders them so) place it in a field; an obscene
                # or slurring sense anywhere keeps it out.
                for n, s in enumerate(senses(lemma, p, 0)):
                    reason = reason or (field_of_sense(s) if n < 2 else obscene(s))
        # Short words WordNet does not know that are no function words:
        # abbreviations and pieces (adj, lii, asst, tel).
        if not reason and not lemmas(w, index, exc) and w not in FUNCTION_WORDS and "-" not in w:
            reason = "no word WordNet knows"
        if reason:
            refused.setdefault(reason, []).append(w)
        else:
            kept.append(w)
    os.makedirs(f"{data}/tutor/vocabulary", exist_ok=True)
    with open(f"{data}/tutor/vocabulary/en.txt", "w") as out:
        out.write("# The English words of the lesson texts: SCOWL's English words of sizes 10 and 20 that\n"
                  "# no sense in WordNet puts in a field kept out (tools/lesson_texts/make_vocabulary.py).\n")
        for w in kept:
            out.write(w + "\n")
    # Hindi: the one-word translations, in the English-Hindi dictionary, of
    # the English vocabulary's most common words (SCOWL size 10 and 20),
    # and the same of the refused words (which the Hindi list leaves out).
    common = set()
    for size in ("10", "20"):
        with open(f"{SCOWL}/english-words.{size}", encoding="latin-1") as f:
            common.update(l.strip() for l in f)
    keptset = set(kept)
    refused_of = {w: r for r, ws in refused.items() for w in ws}
    text = gzip.open(FREEDICT).read().decode("utf-8")
    hindi, hindi_refused = {}, {}
    head = None
    for line in text.split("\n"):
        m = re.match(r"^([a-z]+) /", line)
        if m:
            head = m.group(1)
            continue
        m = re.match(r"^\d+\. (.*)$", line)
        if not m or head not in common:
            continue
        for tr in m.group(1).split(","):
            tr = re.sub(r"\{.*?\}", "", tr).strip()
            if not re.fullmatch("[\u0900-\u0963\u0970-\u097F]+", tr):
                continue
            if head in keptset:
                hindi.setdefault(tr, head)
            elif head in refused_of:
                hindi_refused.setdefault(refused_of[head], {}).setdefault(tr, head)
    # The translations before the reading by hand that made hi-from-en.txt.
    with open(sys.argv[sys.argv.index("--hindi") + 1] if "--hindi" in sys.argv else os.devnull, "w") as out:
        out.write("# One-word Hindi translations (dict-freedict-eng-hin) of the common words of the English\n"
                  "# vocabulary (SCOWL sizes 10, 20), each with its English word; read and pruned by hand\n"
                  "# into hi.txt (tools/lesson_texts/make_vocabulary.py).\n")
        for tr, en in sorted(hindi.items()):
            if not any(tr in ws for ws in hindi_refused.values()):
                out.write(f"{tr}\t{en}\n")
    if report_path:
        # The samples are of words that stayed out: a word the sort refused for
        # a rarer sense and that was taken back by hand (en-added.txt, the
        # Hindi lists) is counted apart, not shown as refused.
        def listed(path):
            try:
                with open(path, encoding="utf-8") as f:
                    return {l.split("\t")[0].strip().lower() for l in f if l.strip() and not l.startswith("#")}
            except FileNotFoundError:
                return set()
        voc = f"{data}/tutor/vocabulary"
        back_en = listed(f"{voc}/en-added.txt")
        back_hi = listed(f"{voc}/hi-everyday.txt") | listed(f"{voc}/hi-from-en.txt")
        rnd = random.Random(94)
        with open(report_path, "w") as out:
            out.write(f"English vocabulary: {len(kept)} of {len(words)} SCOWL words (sizes 10 and 20)\n")
            out.write(f"Hindi translations of common kept words: {len(hindi)}\n")
            for reason, ws in sorted(refused.items()):
                out_ws = [w for w in ws if w not in back_en]
                out.write(f"\n{reason}: {len(out_ws)} refused ({len(ws) - len(out_ws)} more taken back by hand); "
                          f"ten: {', '.join(sorted(rnd.sample(out_ws, min(10, len(out_ws)))))}\n")
                hs = {h: e for h, e in hindi_refused.get(reason, {}).items() if h not in back_hi}
                if hs:
                    sample = sorted(rnd.sample(sorted(hs), min(10, len(hs))))
                    out.write(f"  Hindi: {len(hs)} refused; ten: {', '.join(f'{h} ({hs[h]})' for h in sample)}\n")


# Words struck out by hand after reading the texts made from the list: a
# field the sort did not see (an insult, a crime, a danger), abbreviations.
STRUCK = set("""virgin idiotic illegal accused accuses accuse allege alleged alleges theology swear swears scum dread
dreaded dreads dreadful famine hacked hacking hack havoc censor censors innocent ignorant inferior selfish sneaky
gullible contempt trigger trapped traps trapping trap grief crisis dangers danger hazards hazard females female
tripos em com duff thous baud pedant mangle mangled secular liberal elect nominate treaty civil peasant crush
crushed smash dumped moaned moan screams scream crying cried cries monsters monster harsh slag jerk dummy fiver
clique medical clinic anatomy weasels insecure unsafe risky obsesses dismal deprived deprive distort disturb
havoc hardship mercy specification specifications
hanged""".split())

FUNCTION_WORDS = set("""a an the and or but if of to in on at by for with from up down out off over under
into onto upon about above below after before since until than then there here this that these those
i me my mine we us our ours you your yours he him his she her hers it its they them their theirs
who whom whose which what when where why how all any both each few many more most some such no nor not
only own same so too very can will just should now is am are was were be been being have has had having
do does did doing would could might must shall may let yes hello goodbye okay please thanks
into through during against between among within without toward towards across along around behind
beside besides beyond near past via per whether while although though because unless whereas
everybody everyone everything somebody someone something nobody nothing anybody anyone anything
myself yourself himself herself itself ourselves yourselves themselves another either neither
""".split())

if __name__ == "__main__":
    main()
