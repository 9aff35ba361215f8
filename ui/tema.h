#pragma once

// The one dark theme of the screens: every colour they paint and the sizes that repeat
// from screen to screen, and the builders of the style sheets that several screens share.
// Style sheets take the colours as text ("#1f2937"), painters as QColor(tema::cor::…); a
// few translucent shades exist only as QColor. The header stays free of widgets so that
// code without a display may include it.

#include <QColor>
#include <QLatin1String>
#include <QString>

namespace tema {

namespace cor {

// Surfaces, from the darkest: the page behind everything, the panels and dialogs on it,
// the controls (buttons, fields, cards) on those, and the lines between them.
inline constexpr QLatin1String pagina("#0d1117");
inline constexpr QLatin1String painel("#111827");
inline constexpr QLatin1String controlo("#1f2937");
inline constexpr QLatin1String borda("#374151");
// A control under the finger or the pointer, and the grid lines and frames that must stay
// quieter than a border.
inline constexpr QLatin1String controloSobre = borda;
inline constexpr QLatin1String divisoria = controlo;
// A secondary button a step darker than a control, and the slightly lighter row under the
// pointer in the order's list.
inline constexpr QLatin1String controloSecundario("#1e293b");
inline constexpr QLatin1String linhaSobre("#2d3748");
// The selected row of the console's tables.
inline constexpr QLatin1String selecaoTabela("#1e3a5f");
// The line between two groups inside a dashboard card.
inline constexpr QLatin1String divisoriaCartao("#2b3648");
// The tables page's header bar.
inline constexpr QLatin1String cabecalhoMesas("#0f172a");

// Text, from the faintest to the brightest; white on coloured buttons and tiles.
inline constexpr QLatin1String textoTenue("#4b5563");
inline constexpr QLatin1String textoApagado("#6b7280");
inline constexpr QLatin1String textoSecundario("#9ca3af");
inline constexpr QLatin1String texto("#d1d5db");
inline constexpr QLatin1String textoForte("#f3f4f6");
inline constexpr QLatin1String textoBrilhante("#f9fafb");
inline constexpr QLatin1String textoSobreCor("#ffffff");
// Dark text on the accent (a pressed accent button, today's day in the documents list).
inline constexpr QLatin1String textoSobreDestaque = painel;
// Text of what cannot be used: a disabled header button, an unavailable fingerprint reader.
inline constexpr QLatin1String textoDesativado = borda;
// A line just added to the order and not yet sent: its text, and the frame and background
// of its row.
inline constexpr QLatin1String linhaNova("#93c5fd");
inline constexpr QLatin1String molduraLinhaNova("#2563eb");
inline constexpr QLatin1String fundoLinhaNova = controloSecundario;

// The amber accent: selected tabs and choices, focused fields, totals and prices; its
// darker steps for the primary button, its hover and notes; the muted steps for a checked
// box that is disabled and a checked button of the console's menu.
inline constexpr QLatin1String destaque("#f59e0b");
inline constexpr QLatin1String destaqueEscuro("#d97706");
inline constexpr QLatin1String destaqueProfundo("#b45309");
inline constexpr QLatin1String destaqueDesativado("#78350f");
inline constexpr QLatin1String destaqueSelecionado("#7c5a10");
// The accent, faint, behind a pressed round header button.
inline constexpr QLatin1String destaqueTranslucido("rgba(245,158,11,30)");
// A warning that is not an error: the header's line after a failed sync or while the
// store's history waits on the server.
inline constexpr QLatin1String aviso("#fbbf24");

// Success: the pay and confirm buttons with their darker steps (hover, the sync button's
// press, press), the change given back; the "ok" of states, lists and tests, its light
// text and its press; the deep green of the confirm keys and of the counter and
// open-drawer buttons.
inline constexpr QLatin1String sucesso("#16a34a");
inline constexpr QLatin1String sucessoEscuro("#15803d");
inline constexpr QLatin1String sucessoProfundo("#166534");
inline constexpr QLatin1String sucessoPremido("#14532d");
inline constexpr QLatin1String troco("#10b981");
inline constexpr QLatin1String estadoOk("#27ae60");
inline constexpr QLatin1String estadoOkClaro("#2ecc71");
inline constexpr QLatin1String estadoOkPremido("#1e8449");
inline constexpr QLatin1String confirmar("#1e6b3a");

// Danger: errors and removals, the light reds of an error note and of a remove button's
// hover, the clear button with its hover; the flat red of messages and failed tests, the
// red of void documents, inactive articles and falling sales, the dark red of the close-
// drawer and log-out buttons, and the log-out button's background.
inline constexpr QLatin1String perigo("#ef4444");
inline constexpr QLatin1String perigoClaro("#f87171");
inline constexpr QLatin1String perigoMaisClaro("#fca5a5");
inline constexpr QLatin1String perigoBotao("#991b1b");
inline constexpr QLatin1String perigoBotaoSobre("#b91c1c");
inline constexpr QLatin1String erro("#e74c3c");
inline constexpr QLatin1String estadoMau("#c0392b");
inline constexpr QLatin1String erroEscuro("#922b21");
inline constexpr QLatin1String fundoErro("#4a1a1a");

// The table tiles: a free and an occupied table, with the border that is also their face
// under the pointer.
inline constexpr QLatin1String mesaLivre = confirmar;
inline constexpr QLatin1String mesaLivreRealce = estadoOk;
inline constexpr QLatin1String mesaOcupada = erroEscuro;
inline constexpr QLatin1String mesaOcupadaRealce = erro;

// The deep blue set of the main window's base sheet, the first-run wizard, the on-screen
// keypads and the tables' tabs: background, control, border, text, and the rose that
// marks a hover, a press, a selected tab or a title there.
inline constexpr QLatin1String fundoBase("#1a1a2e");
inline constexpr QLatin1String controloBase("#16213e");
inline constexpr QLatin1String bordaBase("#0f3460");
inline constexpr QLatin1String textoBase("#e0e0e0");
inline constexpr QLatin1String realce("#e94560");
// The tables' unselected tabs, and the cash dialog's notice on the blue panel.
inline constexpr QLatin1String textoAbaMesas("#a0aec0");
inline constexpr QLatin1String textoInfoCaixa("#cbd5e1");

// The cash buttons: the drawer's button of the tables page and a withdrawal; a payout.
inline constexpr QLatin1String caixa("#8e6b1f");
inline constexpr QLatin1String saidaCaixa("#7a4a1f");

// The login page: its background, the fingerprint side and its title, the line between the
// two sides, the PIN side, the PIN field and keys with their border, hover and press, the
// key text, the quiet close-application link, the reader waiting for a finger, the delete
// key with its border, and the enter key.
inline constexpr QLatin1String fundoLogin("#080d18");
inline constexpr QLatin1String fundoBio("#04070f");
inline constexpr QLatin1String tituloBio("#e8edf8");
inline constexpr QLatin1String divisoriaLogin("#1a2535");
inline constexpr QLatin1String fundoPin("#0c1220");
inline constexpr QLatin1String teclaPin("#141d2e");
inline constexpr QLatin1String teclaPinBorda("#1c2740");
inline constexpr QLatin1String teclaPinSobre("#2e4070");
inline constexpr QLatin1String teclaPinPremida("#243060");
inline constexpr QLatin1String textoTeclaPin("#d8e4f8");
inline constexpr QLatin1String fecharAplicacao("#2a3040");
inline constexpr QLatin1String bioAguardar("#3b82f6");
inline constexpr QLatin1String teclaApagar("#2a0f0f");
inline constexpr QLatin1String teclaApagarBorda("#5a1a1a");
inline constexpr QLatin1String teclaEntrar("#0e2e18");

// Paper as the receipt preview and the production screen show it. The production screen:
// its close button, its page, the heading of its void tickets; each ticket drawn as the
// paper one (ink, frame, the dashed line between lines, the small print of printer and
// table, the red of a void ticket).
inline constexpr QLatin1String papel("#fff");
inline constexpr QLatin1String fecharProducao("#e67e22");
inline constexpr QLatin1String fundoProducao = borda;
inline constexpr QLatin1String tituloAnuladas("#ffb4a8");
inline constexpr QLatin1String talaoTinta("#000");
inline constexpr QLatin1String talaoBorda("#ccc");
inline constexpr QLatin1String talaoPicotado("#bbb");
inline constexpr QLatin1String talaoDetalhe("#444");
inline constexpr QLatin1String talaoAnulado = estadoMau;

// Catalogue colours: an article tile without a colour of its own; a new family's colour,
// which the family editor's swatch and colour dialog also fall back to while the field
// holds no colour (it is stored with the family); and the colours that families without
// one take in turn on the order screen.
inline constexpr QLatin1String artigoSemCor("#2d4a6e");
inline constexpr QLatin1String familiaPadrao("#e07b00");
inline constexpr QLatin1String coresFamilias[] = {
    QLatin1String("#e67e22"), QLatin1String("#27ae60"), QLatin1String("#2980b9"),
    QLatin1String("#8e44ad"), QLatin1String("#c0392b"), QLatin1String("#16a085"),
    QLatin1String("#d35400"), QLatin1String("#2c3e50"), QLatin1String("#f39c12"),
    QLatin1String("#1abc9c"), QLatin1String("#e74c3c"), QLatin1String("#3498db"),
};

// Painted only: the shades laid over a catalogue tile (its light when pressed or under the
// pointer, the strip under a family's name, the price badge and the name strip of an
// article), and the fingerprint animation (the rings while reading and after an error,
// at rest; the disc behind the glyph in the same three states; the glyph).
inline constexpr QColor brilhoTilePremido(255, 255, 255, 40);
inline constexpr QColor brilhoTileSobre(255, 255, 255, 20);
inline constexpr QColor legendaFamilia(0, 0, 0, 210);
inline constexpr QColor fundoPrecoArtigo(0, 0, 0, 180);
inline constexpr QColor faixaNomeArtigo(0, 0, 0, 170);
inline constexpr QColor anelBioLeitura(30, 140, 255);
inline constexpr QColor anelBioErro(220, 50, 50);
inline constexpr QColor anelBioRepouso(45, 65, 100);
inline constexpr QColor discoBioLeitura(6, 22, 66);
inline constexpr QColor discoBioErro(60, 12, 12);
inline constexpr QColor discoBioRepouso(18, 26, 48);
inline constexpr QColor glifoBio(220, 230, 255);
inline constexpr QColor glifoBioErro(255, 90, 90);

} // namespace cor

// Sizes in pixels that repeat from screen to screen.
namespace medida {

// Corners: of a field or a small button, of a table or list, of a card.
inline constexpr int raioControlo = 6;
inline constexpr int raioPainel = 8;
inline constexpr int raioCartao = 10;
// The header and bottom bars of the pages and previews; the header of the console, the
// catalogue screen and the order page; the buttons of a bottom bar; the small buttons of a
// header bar and the report filters.
inline constexpr int alturaBarra = 52;
inline constexpr int alturaCabecalho = 56;
inline constexpr int alturaBotaoNav = 38;
inline constexpr int alturaBotaoBarra = 34;
// Text sizes: small notes, the usual text of buttons and tables, fields.
inline constexpr int letraNota = 12;
inline constexpr int letraNormal = 13;
inline constexpr int letraCampo = 14;

} // namespace medida

// A page's bottom bar (the sheet cascades to the bar's children), and a button of it with
// the background `fundo`.
QString estiloBarraNav();
QString estiloBotaoNav(QLatin1String fundo);
// The title bar of the receipt and production previews.
QString estiloBarraPrevisao();
// The tab bar of the console (smaller) and of the full-screen catalogue (larger): the
// label's padding and text size differ, the rest is one look.
QString estiloAbas(int margemVertical, int margemHorizontal, int tamanhoLetra);
// The box of every check box, drawn by the sheet rather than by the platform style, which
// leaves an unticked box invisible on the dark panels: a light outline on the control
// colour when unticked, filled with the accent when ticked, dimmed when disabled.
QString estiloCaixaMarcar();
// A one-line text field on `fundo`: light text, a border that turns to the accent while
// the field has the focus.
QString estiloCampoTexto(QLatin1String fundo);
// A separator line (a frame one pixel thick) in `corLinha`.
QString estiloLinha(QLatin1String corLinha);
// A quiet button that cancels or goes back: grey text in a grey outline, both rose under
// the pointer. `medidas` are its own properties (corners, text size, padding, height).
QString estiloBotaoContorno(const QString &medidas);
// A small dark button of a header bar (the tables page's refresh, the receipt preview's
// print): text in `corTexto`, padded `enchimento`, turning lighter with white text under
// the pointer.
QString estiloBotaoCabecalho(QLatin1String corTexto, QLatin1String enchimento);

} // namespace tema
