#pragma once
// The quicktip window: a picture box (HelpPic) that shows one tip and an
// invisible, auto-sized label (HelpText) that measures it. The background
// window sets the fonts and colours, measures, draws and places it itself.
#include <cstdint>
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
  plat::gui::Hwnd hWnd() const { return hwnd_; }
  // The window hidden (it stays loaded).
  void UnloadAll();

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
