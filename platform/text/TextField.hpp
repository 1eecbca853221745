#pragma once

#include <cstdint>
#include <string>

#include "platform/display/DisplayObject.hpp"
#include "platform/text/TextLayout.hpp"
#include "platform/textures/Texture.hpp"

namespace platform {

struct HAlign {
    static constexpr const char* LEFT = "left";
    static constexpr const char* CENTER = "center";
    static constexpr const char* RIGHT = "right";
};
struct VAlign {
    static constexpr const char* TOP = "top";
    static constexpr const char* CENTER = "center";
    static constexpr const char* BOTTOM = "bottom";
};
struct TextFieldAutoSize {
    static constexpr const char* NONE = "none";
    static constexpr const char* HORIZONTAL = "horizontal";
    static constexpr const char* VERTICAL = "vertical";
    static constexpr const char* BOTH_DIRECTIONS = "bothDirections";
};

/// Text in a box. Setting width or height changes the box, not the scale. Markup is read
/// only when `setIsHtml(true)` was asked for, so text typed by a player is shown as it is.
class TextField : public DisplayObject {
  public:
    TextField(double width, double height, std::string text = "", std::string fontName = "",
              int fontSize = 12, std::uint32_t color = 0x000000, bool bold = false);
    ~TextField() override;

    const std::string& text() const { return mText; }
    void setText(std::string text);
    const std::string& fontName() const { return mFontName; }
    void setFontName(std::string name);
    int fontSize() const { return mFontSize; }
    void setFontSize(int size);
    std::uint32_t color() const { return mColor; }
    void setColor(std::uint32_t color);
    bool bold() const { return mBold; }
    void setBold(bool bold);
    const std::string& hAlign() const { return mHAlign; }
    void setHAlign(std::string align);
    const std::string& vAlign() const { return mVAlign; }
    void setVAlign(std::string align);
    /// Shrinks the font until the text fits the box.
    bool autoScale() const { return mAutoScale; }
    void setAutoScale(bool on);
    const std::string& autoSize() const { return mAutoSize; }
    void setAutoSize(std::string mode);
    bool isHtml() const { return mIsHtml; }
    void setIsHtml(bool on);

    double width() const override;
    double height() const override;
    void setWidth(double value) override;
    void setHeight(double value) override;

    /// The font size actually used after auto-scaling.
    int effectiveFontSize();
    /// Size of the laid-out text itself.
    Rectangle textBounds();
    /// The layout as it will be drawn (lines and pieces), for tests and measuring.
    const TextLayout& layout();

    /// The picture of the box as it draws now (none for an empty text), for drawing it
    /// outside the display tree.
    const TexturePtr& texture();

    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    void render(Painter& painter, double parentAlpha) override;
    void dispose() override;

  private:
    void invalidate();
    void update();
    void renderTexture();

    std::string mText;
    std::string mFontName;
    int mFontSize;
    std::uint32_t mColor;
    bool mBold;
    std::string mHAlign = HAlign::CENTER;
    std::string mVAlign = VAlign::CENTER;
    bool mAutoScale = false;
    std::string mAutoSize = TextFieldAutoSize::NONE;
    bool mIsHtml = false;
    double mBoxWidth;
    double mBoxHeight;

    bool mLayoutDirty = true;
    bool mTextureDirty = true;
    TextLayout mLayout;
    double mTextX = 0;
    double mTextY = 0;
    TexturePtr mTexture;
};

using TextFieldPtr = std::shared_ptr<TextField>;

}  // namespace platform
