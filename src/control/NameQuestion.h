#pragma once
// The question for the name a new sample or file is saved by, worded as the
// program words it everywhere: OK (Enter) takes the name the field shows,
// Quit (Esc) goes without an answer.
#include <functional>
#include <string>
#include <utility>

#include "control/AppState.h"
#include "foundation/Question.h"

// `proposed` stands in the field, `where` (the folder or file it goes to)
// beneath the text; `named` is told OK with the name the field shows.
inline Question sampleNameQuestion(const AppState& s, std::string proposed, std::string where,
                                   std::function<void(const std::string&)> named) {
  Question q;
  q.title = s.TextSampleName;
  q.text = s.TextChangeSampleName1 + "\r\n" + s.TextChangeSampleName2;
  q.name = std::move(proposed);
  q.button1 = s.TextOk;
  q.label = std::move(where);
  q.button2 = s.TextQuit;
  q.answer = [named = std::move(named)](const QuestionAnswer& a) {
    if (a.button == 1) named(a.text);
  };
  return q;
}
