// The lines a made-up Pascal source repeats where no real one is installed:
// a routine's head, its variables, a condition, a comment and a loop. Each
// benchmark ends the routine in its own way.

#pragma once

#include <QByteArrayList>

inline QByteArrayList PascalSampleLines(const QByteArrayList &Ending)
{
    return QByteArrayList{"procedure TMainForm.UpdateForm(Sender: TObject);",
                          "var",
                          "  i, Count: Integer;",
                          "begin",
                          "  if Count > 0 then Caption := 'Eintraege: ' + IntToStr(Count);",
                          "  { keep the selection }",
                          "  for i := 0 to List.Count - 1 do // every row"}
    + Ending;
}
