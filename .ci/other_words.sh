#!/usr/bin/env bash
# Proves that the program's words and the result line's columns are free to change: in a scratch copy of
# the tree, every word is made longer than any move the fast case makes (a weekday phrase past its 24
# columns too) and one phrase shorter; the copy must build with warnings as errors, and give the same bytes
# with everyday dates taken at once and one answer at a time: the transcript tables' inputs and random
# dialogues in memory, and the built program on its tables across the reader's blocks. Then, in copies of
# their own, the month's and the phrase's widths are set to other sizes (wider than a move of 16, narrower
# than a month of ten digits, a phrase past every column, the narrowest the fast case takes): each must
# build and give the same bytes both ways, and lay the line out as output streams do with those widths.
set -euo pipefail
cd "$(dirname "$0")/.."

scratch=$(mktemp -d)
[[ -n "${KEEP_SCRATCH:-}" ]] || trap 'rm -rf "$scratch"' EXIT
git ls-files -z | xargs -0 cp --parents -t "$scratch"
words="$scratch/src/words.hpp"
# Replaces the text FROM, which must stand in the words, by TO: other_word FROM TO
other_word() {
  grep -qF "\"$1\"" "$words" || { echo "not among the program's words: $1"; exit 1; }
  local from=${1//\\/\\\\} to=${2//\\/\\\\}
  sed -i "s|\"${from//|/\\|}\"|\"${to//|/\\|}\"|" "$words"
}
long=" (these words were made longer than any block the program copies in one move of a fixed size)"
other_word 'This program asks you for the numerical month, day, and year.\n' "This program asks you for the numerical month, day, and year$long.\n"
other_word 'Please enter a number for the month of a given date: ' "Please enter a whole number for the month of a given date$long: "
other_word 'Please enter a number for the day of a given date: ' "Please enter a whole number for the day of a given date$long: "
other_word 'Please enter a number for the year of a given date: ' "Please enter a whole number for the year of a given date$long: "
other_word 'INCORRECT ENTRY\n' "INCORRECT ENTRY$long\n"
other_word 'Please enter a number from 1 to 12 to signify the month: ' "Please enter a number from 1 to 12 to signify the month$long: "
other_word 'Please enter a number from 1 to 31 for the day: ' "Please enter a number from 1 to 31 for the day$long: "
other_word 'Please enter a 4 digit number greater than 1753 for the year: ' "Please enter a 4 digit number greater than 1753 for the year$long: "
other_word ' falls on a Wednesday' " falls on a Wednesday, the middle of the week$long"
other_word ' falls on a Friday' ' Fri'
other_word 'ERROR! Incorrect date value processed.\n' "ERROR! Incorrect date value processed$long.\n"
other_word 'Would you like to continue? (y/n)' "Would you like to continue$long? (y/n)"
other_word '\tThere was ' '\tAll in all, there was '
other_word ' date processed!\n' " date processed$long!\n"
other_word '\tThere were ' '\tAll in all, there were '
other_word ' dates processed!\n' " dates processed$long!\n"
other_word 'This is the end of the program.\n' "This is the end of the program$long.\n"
other_word 'Have a great day!' "Have a great day$long!"

cmake -S "$scratch" -B "$scratch/build" -DWARNINGS_AS_ERRORS=ON >/dev/null
cmake --build "$scratch/build" -j2 --target unit_tests end_to_end_tests program1_with_seams
"$scratch/build/tests/unit_tests" \
  --gtest_filter='*GivesTheSameBytesTakingEverydayDatesAtOnceOrOneAnswerAtATime*:RunDialogue.Takes*:RunDialogue.GivesTheSameBytes*'
"$scratch/build/tests/end_to_end_tests" --gtest_filter='*BothWays*'

# Sets the result line's widths in a fresh copy of the tree, builds its unit tests and runs those that
# compare the two ways and the layout with the streams': other_layout MONTH_WIDTH PHRASE_WIDTH
other_layout() {
  local copy="$scratch/layout-$1-$2"
  mkdir -p "$copy"
  git ls-files -z | xargs -0 cp --parents -t "$copy"
  sed -i -e "s/^inline constexpr std::size_t month_width = [0-9]*;/inline constexpr std::size_t month_width = $1;/" \
         -e "s/^inline constexpr std::size_t phrase_width = [0-9]*;/inline constexpr std::size_t phrase_width = $2;/" \
    "$copy/src/report.hpp"
  grep -q "month_width = $1;" "$copy/src/report.hpp" && grep -q "phrase_width = $2;" "$copy/src/report.hpp"
  echo "== the month in $1 columns, the phrase in $2"
  cmake -S "$copy" -B "$copy/build" -DWARNINGS_AS_ERRORS=ON >/dev/null
  cmake --build "$copy/build" -j2 --target unit_tests
  "$copy/build/tests/unit_tests" \
    --gtest_filter='*GivesTheSameBytesTakingEverydayDatesAtOnceOrOneAnswerAtATime*:RunDialogue.Takes*:RunDialogue.GivesTheSameBytes*:WriteResultLine.LaysTheLineOutAsStreams*'
  rm -rf "$copy"
}
other_layout 20 30
other_layout 9 12
other_layout 16 40
other_layout 2 1
