/*
 * Checks the way from world positions and material values to pixels and triangles, without drawing
 * anything. The view tests compare results with positions worked out by hand. The painter tests
 * send shapes through ShapePainter into a DrawList and read its vertices back by index, so they
 * depend on the order in which the painter emits them. Materials start from the defaults of a
 * shader looked up by name, and the texture test counts what the backend still holds.
 */
#include <gtest/gtest.h>

#include "platform/render/Material.h"
#include "platform/render/ShapePainter.h"
#include "platform/render/TextureLibrary.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/ViewTransform.h"

namespace deckstar {
namespace {

// The tolerance absorbs float rounding in the transforms. A failure is reported at the lines in
// here, so the test's name and the printed values have to tell which call it was.
void ExpectNear(Vector2 a, Vector2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
}

TEST(ViewTransform, MapsWorldTopDownIntoTheViewport) {
    // Full screen 540x960, camera at (10, 50, 20) seeing 480 units up and down: 1 px per unit.
    ViewTransform full({10, 50, 20}, 480, {}, {540, 960});
    EXPECT_FLOAT_EQ(full.PixelsPerUnit(), 1.0f);
    ExpectNear(full.WorldToPixel({10, 0, 20}), {270, 480});
    ExpectNear(full.WorldToPixel({20, -3, 20}), {280, 480});  // x right, y ignored
    // z is 100 above the camera's 20, so at 1 px per unit the point lies 100 px above the centre:
    // 480 - 100 = 380.
    ExpectNear(full.WorldToPixel({10, 0, 120}), {270, 380});  // z up the screen
    // The same point seen from the bottom edge: 960 - 380 = 580. The third value is the depth
    // below the camera, whose height is 50 while the point's is 0.
    Vector3 sp = full.WorldToScreenPoint({10, 0, 120});
    EXPECT_NEAR(sp.y, 580, 1e-3f);  // screen points count y from the bottom
    EXPECT_NEAR(sp.z, 50, 1e-3f);

    // Right half of the screen, bottom quarter: centre moves, scale follows the height.
    ViewTransform part({0, 0, 0}, 10, {0.5f, 0.0f, 0.5f, 0.25f}, {540, 960});
    // A quarter of 960 is 240 px, and the view spans 10 units each way, so one unit takes 240 / 20
    // = 12 px.
    EXPECT_FLOAT_EQ(part.PixelsPerUnit(), 240.0f / 20.0f);
    // The viewport's own y counts from the bottom, so its lowest quarter is pixel rows 720 to 960.
    // The centre is therefore (270 + 135, 720 + 120), and one unit right and up from there moves
    // 12 px each way.
    ExpectNear(part.WorldToPixel({0, 0, 0}), {405, 840});
    ExpectNear(part.WorldToPixel({1, 0, 1}), {417, 828});
    ClipRect r = part.PixelViewport();
    EXPECT_EQ(r.x, 270);
    EXPECT_EQ(r.y, 720);
    EXPECT_EQ(r.w, 270);
    EXPECT_EQ(r.h, 240);
    // z = 10 is exactly the half height of the view, so the point sits on the top edge (1) and
    // midway across (0.5).
    Vector3 vp = part.WorldToViewportPoint({0, 0, 10});
    EXPECT_NEAR(vp.x, 0.5f, 1e-4f);
    EXPECT_NEAR(vp.y, 1.0f, 1e-4f);
    EXPECT_TRUE(part.Overlaps({405, 840}, 1));
    // Ten pixels around x = 100 reach only to 110, well short of the viewport's left edge at 270.
    EXPECT_FALSE(part.Overlaps({100, 840}, 10));
}

TEST(ViewTransform, RoundTripsAndClampsTheViewport) {
    ViewTransform view({-5, 0, 7}, 3, {0.1f, 0.2f, 0.6f, 0.7f}, {800, 600});
    // Only x and z are compared after the round trip, since the view looks straight down and
    // height does not move a point on screen.
    Vector3 w{2.5f, 0, -1.25f};
    Vector3 back = view.PixelToWorld(view.WorldToPixel(w));
    EXPECT_NEAR(back.x, w.x, 1e-3f);
    EXPECT_NEAR(back.z, w.z, 1e-3f);
    Vector3 s = view.WorldToScreenPoint(w);
    Vector3 again = view.ScreenToWorldPoint(s);
    EXPECT_NEAR(again.x, w.x, 1e-3f);
    EXPECT_NEAR(again.z, w.z, 1e-3f);

    // The viewport runs from -0.5 to 0.5 across and from 0.5 to 1.5 upwards. Cut to the screen,
    // that leaves its left half and upper half, which is 50 by 50 pixels from the top left corner.
    ViewTransform outside({0, 0, 0}, 1, {-0.5f, 0.5f, 1.0f, 1.0f}, {100, 100});
    ClipRect r = outside.PixelViewport();
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.w, 50);
    EXPECT_EQ(r.y, 0);
    EXPECT_EQ(r.h, 50);
    ViewTransform zero({0, 0, 0}, 0, {}, {100, 100});  // no division by zero
    EXPECT_TRUE(std::isfinite(zero.PixelsPerUnit()));
}

TEST(Material, ReadsShaderDefaultsUntilSet) {
    struct Case {
        const char* Shader;
        const char* Property;
        MaterialPropertyType Type;
    };
    const Case cases[] = {
        {"Ship", "_BaseColor", MaterialPropertyType::Color},
        {"Ship", "_Threshold", MaterialPropertyType::Float},
        {"Shield", "_Color", MaterialPropertyType::Color},
        {"Shield", "_Fresnel", MaterialPropertyType::Float},
        {"SphereWave", "_SphereCenter", MaterialPropertyType::Vector},
        {"SphereWave", "_SphereRadius", MaterialPropertyType::Float},
        {"Outline", "_OutlineWidth", MaterialPropertyType::Float},
        {"Beam", "Color_1EBFCD7D", MaterialPropertyType::Color},
        {"Particle", "_HighlightColor", MaterialPropertyType::Color},
        {"Unlit", "_MainTex", MaterialPropertyType::Texture},
    };
    // Each material is fresh, so its getters have to hand back the shader's own default. Vector
    // and texture properties are checked for presence and type only.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Shader) + " " + c.Property);
        const Shader* shader = Shader::Find(c.Shader);
        ASSERT_NE(shader, nullptr);
        Material m(*shader);
        EXPECT_TRUE(m.HasProperty(c.Property));
        const ShaderProperty* p = shader->FindProperty(c.Property);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->Type, c.Type);
        if (c.Type == MaterialPropertyType::Color) { EXPECT_EQ(m.GetColor(c.Property), p->DefaultColor); }
        if (c.Type == MaterialPropertyType::Float) { EXPECT_EQ(m.GetFloat(c.Property), p->DefaultFloat); }
    }
    Material ship(*Shader::Find("Ship"));
    EXPECT_EQ(ship.GetColor("_BaseColor"), Color::White());
    EXPECT_EQ(ship.GetFloat("_Threshold"), 0.0f);
    // MainColor has to follow the property that this shader uses as its base colour, and not keep
    // the default white.
    ship.SetColor("_BaseColor", Color(103 / 255.f, 27 / 255.f, 27 / 255.f, 1));
    EXPECT_EQ(ship.MainColor(), Color(103 / 255.f, 27 / 255.f, 27 / 255.f, 1));
    EXPECT_EQ(Material(*Shader::Find("Shield")).GetFloat("_Fresnel"), 3.0f);

    // A name the shader does not read keeps its value but is not reported as a property.
    Material unlit;
    EXPECT_FALSE(unlit.HasProperty("_Threshold"));
    unlit.SetFloat("_Threshold", 0.5f);
    EXPECT_FALSE(unlit.HasProperty("_Threshold"));
    EXPECT_EQ(unlit.GetFloat("_Threshold"), 0.5f);
    EXPECT_EQ(unlit.GetFloat("_Unknown"), 0.0f);
    // Scale and offset can be read and written without a texture being set; an untouched scale is
    // 1 in both directions.
    EXPECT_EQ(unlit.GetTextureScale("_MainTex"), Vector2(1, 1));
    unlit.SetTextureOffset("_MainTex", {0.25f, 0});
    EXPECT_EQ(unlit.GetTextureOffset("_MainTex"), Vector2(0.25f, 0));
    // An unknown name gives null, which is why the table loop checks the pointer before it builds
    // a material from it.
    EXPECT_EQ(Shader::Find("NoSuchShader"), nullptr);
}

// Each parameter changes what is drawn, so a feature that writes it is visible on screen.
TEST(ShapePainter, ParametersChangeTheTriangles) {
    // One pixel per unit with the camera over the origin, so the world origin falls on (270, 480),
    // the centre of the circle below. The wave checks rely on that.
    ViewTransform view({0, 10, 0}, 480, {}, {540, 960});
    // The context holds the address of the view, so the view has to outlive every paint call that
    // uses it.
    PaintContext ctx{&view, {}};
    ScreenShape circle;
    circle.Type = ShapeType::Circle;
    circle.Center = {270, 480};
    circle.Radius = 60;
    // Every call fills a new list, so Empty() and the vertex indices describe that one paint and
    // nothing drawn earlier.
    auto paint = [&](const Material& m) {
        DrawList list;
        ShapePainter::PaintShape(circle, m, Color::White(), ctx, list);
        return list;
    };

    Material ship(*Shader::Find("Ship"));
    DrawList plain = paint(ship);
    ship.SetColor("_BaseColor", Color(0.4f, 0.1f, 0.1f, 1));
    DrawList tinted = paint(ship);
    ASSERT_FALSE(tinted.Empty());
    // The shape is painted with white, so the first vertex shows the material's colour unchanged:
    // 0.4 when tinted, 1 by default.
    EXPECT_FLOAT_EQ(tinted.Vertices()[0].color.r, 0.4f);
    EXPECT_FLOAT_EQ(plain.Vertices()[0].color.r, 1.0f);
    ship.SetFloat("_Threshold", 1.0f);
    EXPECT_TRUE(paint(ship).Empty());  // fully faded

    Material outline(*Shader::Find("Outline"));
    EXPECT_TRUE(paint(outline).Empty());  // width 0: hidden
    outline.SetFloat("_OutlineWidth", 0.5f);
    DrawList half = paint(outline);
    outline.SetFloat("_OutlineWidth", 1.0f);
    DrawList full = paint(outline);
    ASSERT_FALSE(half.Empty());
    // The first two vertices are taken as the two sides of the outline at one angle, so their
    // distance in x is the line's width. Doubling the property from 0.5 to 1 must double it.
    float halfWidth = half.Vertices()[1].x - half.Vertices()[0].x;
    float fullWidth = full.Vertices()[1].x - full.Vertices()[0].x;
    EXPECT_NEAR(fullWidth, 2 * halfWidth, 1e-3f);

    Material shield(*Shader::Find("Shield"));
    // Nothing is set yet, so this uses the default of 3; the second paint doubles it.
    DrawList soft = paint(shield);
    shield.SetFloat("_Fresnel", 6);
    DrawList sharp = paint(shield);
    // The rim's inner edge moves outwards with a higher fresnel value.
    EXPECT_GT(sharp.Vertices()[1].x, soft.Vertices()[1].x);

    Material wave(*Shader::Find("SphereWave"));
    EXPECT_TRUE(paint(wave).Empty());  // radius 0
    // A negative radius has to draw nothing, just like zero, instead of being taken by its size.
    wave.SetFloat("_SphereRadius", -170);
    EXPECT_TRUE(paint(wave).Empty());
    wave.SetFloat("_SphereRadius", 30);
    // The centre is a world position. The origin lands on the circle's centre, and a radius of 30
    // fits inside the shape's 60, so something must be drawn.
    wave.SetVector("_SphereCenter", {0, 0, 0, 0});
    DrawList ripple = paint(wave);
    ASSERT_FALSE(ripple.Empty());
    // No vertex may lie further out than the radius plus 20 px for the width of the ripple. That
    // is 50, less than the shape's 60, so painting the whole circle would fail here.
    for (const Vertex& v : ripple.Vertices())
        EXPECT_LT(std::hypot(v.x - 270, v.y - 480), 30 + 20);
    // 1000 units are 1000 px here, far beyond the 60 + 30 at which shape and sphere could still
    // touch.
    wave.SetVector("_SphereCenter", {1000, 0, 0, 0});  // the sphere misses the shape
    EXPECT_TRUE(paint(wave).Empty());
}

TEST(ShapePainter, BeamIntensityWidensTheHalo) {
    ViewTransform view({0, 10, 0}, 480, {}, {540, 960});
    PaintContext ctx{&view, {}};
    // The line is vertical, so the width of its halo can be read from x alone.
    std::vector<Vector2> line = {{100, 100}, {100, 400}};
    Material beam(*Shader::Find("Beam"));
    DrawList dim, bright;
    ShapePainter::PaintLine(line, 4, Color::White(), beam, ctx, dim);
    beam.SetColor("Color_1EBFCD7D", Color(8, 2, 2, 1));
    ShapePainter::PaintLine(line, 4, Color::White(), beam, ctx, bright);
    // The sign depends on which side is emitted first, so the comparison below uses absolute
    // widths.
    float dimHalo = dim.Vertices()[0].x - dim.Vertices()[1].x;
    float brightHalo = bright.Vertices()[0].x - bright.Vertices()[1].x;
    EXPECT_GT(std::fabs(brightHalo), std::fabs(dimHalo) * 1.5f);
    float k = 0;
    // The largest channel becomes the intensity and the colour is divided by it: 8 / 8 = 1 and 2 /
    // 8 = 0.25. Alpha is not divided.
    Color c = ShapePainter::SplitIntensity(Color(8, 2, 2, 1), &k);
    EXPECT_FLOAT_EQ(k, 8);
    EXPECT_EQ(c, Color(1, 0.25f, 0.25f, 1));
}

TEST(ShapePainter, ScrolledTextureWrapsIntoPieces) {
    DrawList list;
    // u starts at 0.25 and would run to 1.25 over 100 px. It passes 1 after 75 px, so the
    // rectangle is split there.
    ShapePainter::WrappedRect(0, 0, 100, 50, Color::White(), 3, {0.25f, 0}, {1, 1}, list);
    // Stops the test before the vertex indices below, which need two pieces of four vertices each:
    // v[4] is the first corner of the second piece.
    ASSERT_EQ(list.Stats().Commands, 2);
    const auto& v = list.Vertices();
    // First piece covers u 0.25..1 over 75 px, the second u 0..0.25 over 25 px.
    EXPECT_FLOAT_EQ(v[1].x, 75);
    EXPECT_FLOAT_EQ(v[0].u, 0.25f);
    EXPECT_FLOAT_EQ(v[1].u, 1.0f);
    EXPECT_FLOAT_EQ(v[4].x, 75);
    EXPECT_FLOAT_EQ(v[4].u, 0.0f);
    EXPECT_FLOAT_EQ(v[5].u, 0.25f);
    EXPECT_EQ(list.Stats().Batches, 1);  // same texture: still one batch
}

TEST(TextureLibrary, GeneratesOnceAndFreesWithTheLibrary) {
    // Declared outside the inner block so that it outlives the library, which still needs it when
    // its destructor frees the textures.
    NullRenderBackend backend;
    {
        TextureLibrary library(&backend);
        TextureId a = library.Get("Nebula");
        EXPECT_NE(a, 0u);
        EXPECT_EQ(library.Get("Nebula"), a);
        // An unknown name gives id 0 and creates nothing, so the count stays at the one texture
        // made for the first name, although that was asked for twice.
        EXPECT_EQ(library.Get("NoSuchTexture"), 0u);
        EXPECT_EQ(backend.TextureCount(), 1);
        const auto* record = backend.FindTexture(a);
        ASSERT_NE(record, nullptr);
        bool anyVisible = false;
        // Pixels are four bytes each with alpha last, so starting at 3 and stepping by 4 visits
        // alpha only. One pixel that is not fully transparent is enough.
        for (size_t i = 3; i < record->Pixels.size(); i += 4) anyVisible |= record->Pixels[i] > 0;
        EXPECT_TRUE(anyVisible);
    }
    EXPECT_EQ(backend.TextureCount(), 0);
}

}  // namespace
}  // namespace deckstar
