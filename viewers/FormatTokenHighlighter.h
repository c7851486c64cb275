#pragma once

#include "viewers/FormatHighlighter.h"
#include "viewers/FormatTokenStyle.h"

#include <QStringView>

#include <type_traits>

// A borrowed callable Out(Start, Length, Style), cheap to pass by value;
// it must not outlive the callable it was made from.
class TFormatTokenOut {
public:
    template <class TFn>
    requires(!std::is_same_v<std::remove_cvref_t<TFn>, TFormatTokenOut>) TFormatTokenOut(const TFn &Fn)
        : FFn(&Fn), FCall([](const void *F, int Start, int Length, const TFormatTokenStyle &Style) {
              (*static_cast<const TFn *>(F))(Start, Length, Style);
          })
    {
    }

    void operator()(int Start, int Length, const TFormatTokenStyle &Style) const { FCall(FFn, Start, Length, Style); }

private:
    const void *FFn;
    void (*FCall)(const void *, int, int, const TFormatTokenStyle &);
};

// The frame of the highlighters that cut each line into styled tokens.
// Drawing, selection drawing, printing and Tokenize all go through the
// one TokenizeLine, and LineOptions through NextLineState, so screen,
// paper and line states agree.
class TFormatTokenHighlighter : public TFormatHighlighter {
public:
    int DrawText(TFormatCanvas &Canvas, TColor Color, TColor FontColor, int CharWidth, int ItemHeight,
                 const TRect &Rect, int Position, const QString &Text, int Options, bool Select) override;
    void DrawSelText(TFormatCanvas &Canvas, TColor Color, TColor FontColor, int CharWidth, int ItemHeight,
                     const TRect &Rect, int Position, const QString &Text, int Options, TColor SelColor,
                     TColor SelFontColor, int SelFromX, int SelToX, int SelFlags, bool SelBlock) override;
    void PrintText(TFormatPrintTarget &Printer, const QString &Title, TStringList *Lines, TIntegerList *Marks,
                   const QString &FontName, int FontSize, TColor FontColor) override;
    bool LineFormat(QChar Ch) override;
    bool LineOptions(TStringList *Lines, TIntegerList *Marks, int Startline, int Endline, bool All) override;
    void Tokenize(const QString &Text, int Options, TColor PlainColor, TFormatTokenSink &Sink) const override;

protected:
    // FormatChars: the characters LineFormat answers True for. StopAfter
    // and KindBits: how LineOptions walks (see UpdateSourceLineStates).
    // SetsStyle false leaves the canvas's font style as the caller set it.
    TFormatTokenHighlighter(const char16_t *FormatChars, int StopAfter, int KindBits, bool SetsStyle = true);

    // Emits the tokens of Text in start state State through Out, in order
    // and covering the line; gives what DrawText gives for the line.
    virtual int TokenizeLine(QStringView Text, int State, TFormatTokenOut Out) const = 0;
    // The start state of the line after Text, given the state Text starts
    // in.
    virtual int NextLineState(QStringView Text, int State) const = 0;

private:
    const char16_t *FFormatChars;
    int FStopAfter;
    int FKindBits;
    bool FSetsStyle;
};
