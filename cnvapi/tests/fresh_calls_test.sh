#!/usr/bin/env bash
# Each export of the conversion API alone in a fresh process: its first call
# and its largest, under the sanitizer (c_caller.c, "fresh"). Arguments: the
# caller and the stage folder.
set -u
here=$(dirname "$0")
status=0
for name in QEXIscii2FC QEXFC2Iscii QEXIscii2Unicode QEXUnicode2Iscii QEXUnicode2UTF8 QEXUTF82Unicode QEXFC2Unicode \
            QEXUnicode2FC QEXPCISCII2ISCII QEXISCII2PCISCII QEX7BITISCII2ISCII QEXISCII27BITISCII QEXPhonetic2Iscii \
            QEXIscii2Phonetic QEXIscii2Html QEXIscii2HtmlEx QEXIscii2RTF QEXIscii2RTFEx; do
  bash "$here/c_caller_test.sh" "$1" "$2" fresh "$name" || status=1
done
exit $status
