#pragma once
// The quicktip window: a picture box (HelpPic) that shows one tip and an
// invisible, auto-sized label (HelpText) that measures it. The background
// window sets the fonts and colours, measures, draws and places it itself.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/gfx/Font.h"
#include "platform/gfx/Surface.h"
#include "platform/gui/Types.h"

class QuicktipForm {
 public:
  static constexpr int32_t DesignWidthTwips = 1500;
  static constexpr int32_t DesignHeightTwips = 300;

  struct PictureBox {
    std::string FontName = "MS Sans Serif";
    double FontSize = 8.25;
    bool FontBold = false;
    uint32_t BackColor = 0x00E1FFFFu;  // colour values as the system keeps them (blue, green, red)
    uint32_t ForeColor = 0x00000000u;
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    plat::Surface Image;  // persistent drawing: what was drawn stays
  };
  struct Label {
    std::string FontName = "MS Sans Serif";
    double FontSize = 8.25;
    bool FontBold = false;
    int32_t FontCharset = 0;
    std::string Caption;  // setting it through setCaption sizes the label to the text
    int32_t Width = 0;
    int32_t Height = 0;
  };

  QuicktipForm() = default;
  ~QuicktipForm();
  QuicktipForm(const QuicktipForm&) = delete;
  QuicktipForm& operator=(const QuicktipForm&) = delete;

  PictureBox HelpPic;
  Label HelpText;

  // Makes the window, invisible, at its design size.
  void Load();
  // Loads the window as a hidden child of `parent` that never takes the focus
  // or the mouse, with the tip's font and its colours as "&H" texts (a text
  // that is no colour keeps the default).
  void LoadAsChild(plat::gui::Hwnd parent, const std::string& font, int32_t size, const std::string& backColour,
                   const std::string& foreColour);
  plat::gui::Hwnd hWnd() const { return hwnd_; }
  // The window hidden (it stays loaded).
  void UnloadAll();

  // Measures the text in the picture box's font (in the character set, when
  // one is given), sizes the picture box to it (8 pixels wider and 2 higher)
  // and draws it centred.
  void PaintTip(const std::string& text, std::optional<int32_t> charset);
  // The label's caption; the label takes the text's size (auto-size).
  void setCaption(const std::string& text);
  // Clears the picture box to its back colour at its present size.
  void Cls();
  // Draws text into the picture box in its font and fore colour.
  void drawText(const std::string& text, plat::Rect rect, unsigned flags);
  // Shows the picture box's content in the window.
  void present();

  plat::FontHandle pictureFont() const;
  plat::FontHandle labelFont() const;

 private:
  plat::gui::Hwnd hwnd_ = 0;
};
