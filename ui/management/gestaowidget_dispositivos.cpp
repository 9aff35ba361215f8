// The devices tab of the configuration page: the printers this machine's spooler knows
// and its serial ports, so a manager can copy an exact name into a printer's destination;
// each port's chosen parameters, kept in the platform settings store; and a fixed test
// page printed to any destination typed in.

#include "ui/management/gestaowidget.h"

#include "app/dispositivossistema.h"
#include "app/i18n.h"
#include "app/impressaoraw.h"
#include "app/modal.h"
#include "ui/front/tecladoscampo.h"
#include "ui/management/gestaoauxiliar.h"
#include "ui/tema.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QTableWidget>
#include <QVBoxLayout>

#include <utility>

namespace cor = tema::cor;

namespace {

using gestao::t;

// Start of the settings key; the port's name follows, as in portas_com/COM3. Changing it would
// leave the parameters already stored on each machine unread.
const QString chavePortas = QStringLiteral("portas_com/");
// Used for a port with nothing stored. It repeats the fallbacks in separarParametros, so the two
// have to change together.
const QString parametrosPorDefeito = QStringLiteral("9600:N:1");

const QString estiloTituloDispositivos
    = QStringLiteral("color:%1;font-size:13px;font-weight:bold;background:transparent;").arg(cor::textoForte);

// A port row's column-0 item carries the port's name here; the "no ports" row's does not,
// so its message is never taken for a port.
constexpr int papelPorta = Qt::UserRole;

// Baud rate, parity and stop bits of a stored value; missing parts take the defaults.
struct ParametrosCom {
    // All three parts stay text, as they are stored and joined again: the rate may be typed by
    // hand and the stop bits can be 1.5.
    QString baud;
    QString paridade;
    QString stopBits;
};

// Splits by position, so empty parts are kept: "19200::2" still has 2 as stop bits, with an empty
// parity, where skipping empty parts would move the 2 into the parity. The fallbacks fill only
// parts that are absent: "19200" becomes 19200, N, 1, but an empty part stays empty. Anything
// after the third part is ignored.
ParametrosCom separarParametros(const QString &valor)
{
    const QStringList partes = valor.split(QLatin1Char(':'), Qt::KeepEmptyParts);
    return { partes.value(0, QStringLiteral("9600")), partes.value(1, QStringLiteral("N")),
        partes.value(2, QStringLiteral("1")) };
}

} // namespace

// Gives a COM port one spelling, so "com3" and "COM3" share one settings key. Other names are
// returned untouched, because device paths on Linux are case-sensitive and an upper-cased one
// would name another file.
QString GestaoWidget::normalizarPortaCom(const QString &nome)
{
    return nome.startsWith(QLatin1String("COM"), Qt::CaseInsensitive) ? nome.toUpper() : nome;
}

// Makes the text for the table's third column: "9600:N:1" becomes "9600 baud, 8N1". The 8 is fixed
// text; the stored value has no part for data bits.
QString GestaoWidget::descreverParametrosCom(const QString &parametros)
{
    const ParametrosCom p = separarParametros(parametros);
    return QStringLiteral("%1 baud, 8%2%3").arg(p.baud, p.paridade, p.stopBits);
}

// Returns the stored text for a port, or the default if none was saved. The name goes into the key
// as given, so callers pass it through normalizarPortaCom first, as the writing side does.
QString GestaoWidget::lerParametrosCom(const QString &porta)
{
    return QSettings().value(chavePortas + porta, parametrosPorDefeito).toString();
}

// Builds the tab and fills it straight away. The same widgets are refilled later by
// atualizarDispositivos, and the test field is shared: a double tap on a port and the parameter
// dialog both write into it, and onTestarImpressao reads it.
QWidget *GestaoWidget::criarTabDispositivos()
{
    // The tab scrolls rather than squeeze its lists and buttons on a short screen.
    auto *pagina = new QScrollArea;
    pagina->setObjectName(QStringLiteral("tabDispositivos"));
    // Lets the content follow the width of the view, so the word-wrapped labels wrap to it;
    // without this the content would keep its own size.
    pagina->setWidgetResizable(true);
    pagina->setFrameShape(QFrame::NoFrame);
    pagina->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; border: none; }"));
    auto *conteudo = new QWidget;
    conteudo->setStyleSheet(QStringLiteral("background: transparent;"));
    pagina->setWidget(conteudo);
    auto *layout = new QVBoxLayout(conteudo);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(14);

    rotuloInfoDispositivos = new QLabel(t(gestao::CHAVE_DISPOSITIVOS_INFO));
    rotuloInfoDispositivos->setObjectName(QStringLiteral("rotuloInfoDispositivos"));
    rotuloInfoDispositivos->setWordWrap(true);
    rotuloInfoDispositivos->setStyleSheet(gestao::estiloInfoLista);
    layout->addWidget(rotuloInfoDispositivos);

    auto *linhaBotoes = new QHBoxLayout;
    botaoAtualizarDispositivos = new QPushButton(t("gestao.config_atualizar_dispositivos"));
    botaoAtualizarDispositivos->setObjectName(QStringLiteral("botaoAtualizarDispositivos"));
    botaoAtualizarDispositivos->setStyleSheet(estiloBotao);
    connect(botaoAtualizarDispositivos, &QPushButton::clicked, this, &GestaoWidget::atualizarDispositivos);
    linhaBotoes->addWidget(botaoAtualizarDispositivos);
    linhaBotoes->addStretch(1);
    layout->addLayout(linhaBotoes);

    // For reading only: nothing happens on a click.
    listaImpressorasWindows = new QListWidget;
    listaImpressorasWindows->setObjectName(QStringLiteral("listaImpressorasWindows"));
    listaImpressorasWindows->setStyleSheet(estiloTabela);
    listaImpressorasWindows->setMaximumHeight(160);
    layout->addWidget(listaImpressorasWindows);

    rotuloPortasCom = new QLabel(t(gestao::CHAVE_PORTAS_TITULO));
    rotuloPortasCom->setObjectName(QStringLiteral("rotuloPortasCom"));
    rotuloPortasCom->setStyleSheet(estiloTituloDispositivos);
    layout->addWidget(rotuloPortasCom);

    // The last column holds each port's button and has no title.
    tabelaPortasCom = gestao::criarTabelaLista(nullptr, "tabelaPortasCom",
        { QStringLiteral("gestao.config_col_porta"), QStringLiteral("gestao.config_col_descricao"),
            QStringLiteral("gestao.config_col_velocidade"), QString() },
        1);
    tabelaPortasCom->verticalHeader()->setDefaultSectionSize(40);
    QHeaderView *cabecalho = tabelaPortasCom->horizontalHeader();
    cabecalho->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    cabecalho->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    // A fixed column keeps the width set below, so the row's button always has its room whatever
    // the other columns hold.
    cabecalho->setSectionResizeMode(3, QHeaderView::Fixed);
    tabelaPortasCom->setColumnWidth(3, 150);
    tabelaPortasCom->setMaximumHeight(160);
    // A double tap puts the port into the test field.
    connect(tabelaPortasCom, &QTableWidget::cellDoubleClicked, this, [this](int linha, int) {
        // The item is null for a cell never filled, and the message row has no port name under
        // papelPorta; both are ignored. Only the port's name is copied here, without its
        // parameters.
        QTableWidgetItem *item = tabelaPortasCom->item(linha, 0);
        if (item && campoTesteDestino && !item->data(papelPorta).toString().isEmpty())
            campoTesteDestino->setText(item->text());
    });
    layout->addWidget(tabelaPortasCom);

    // The frame's rule names the frame alone: labels are frames too and would be boxed.
    auto *caixaTeste = new QFrame;
    caixaTeste->setObjectName(QStringLiteral("caixaTeste"));
    caixaTeste->setStyleSheet(
        QStringLiteral("QFrame#caixaTeste { background:%1; border:1px solid %2; border-radius:8px; }")
            .arg(cor::painel, cor::divisoria));
    auto *layoutTeste = new QVBoxLayout(caixaTeste);
    layoutTeste->setContentsMargins(16, 14, 16, 14);
    layoutTeste->setSpacing(10);
    // Kept with its key, so the title follows the language like the rest of the tab.
    layoutTeste->addWidget(criarRotuloI18n(QStringLiteral("gestao.config_testar_titulo"), estiloTituloDispositivos));

    auto *linhaTeste = new QHBoxLayout;
    campoTesteDestino = new QLineEdit;
    campoTesteDestino->setObjectName(QStringLiteral("campoTesteDestino"));
    campoTesteDestino->setPlaceholderText(t(gestao::CHAVE_TESTAR_PLACEHOLDER));
    campoTesteDestino->setStyleSheet(tema::estiloCampoTexto(cor::controlo));
    instalarTecladoAlfaPorChave(campoTesteDestino, QStringLiteral("gestao.config_testar_titulo"), this, 60);
    linhaTeste->addWidget(campoTesteDestino, 1);
    botaoTestarDestino = new QPushButton(t("gestao.config_testar_botao"));
    botaoTestarDestino->setObjectName(QStringLiteral("botaoTestarDestino"));
    botaoTestarDestino->setStyleSheet(estiloBotaoPrimario);
    connect(botaoTestarDestino, &QPushButton::clicked, this, &GestaoWidget::onTestarImpressao);
    linhaTeste->addWidget(botaoTestarDestino);
    layoutTeste->addLayout(linhaTeste);

    // Empty until the first test; onTestarImpressao then sets its colour and text together.
    rotuloResultadoTeste = new QLabel;
    rotuloResultadoTeste->setObjectName(QStringLiteral("rotuloResultadoTeste"));
    rotuloResultadoTeste->setWordWrap(true);
    rotuloResultadoTeste->setStyleSheet(QStringLiteral("font-size:12px;background:transparent;"));
    layoutTeste->addWidget(rotuloResultadoTeste);
    layout->addWidget(caixaTeste);

    layout->addStretch(1);
    // Has to come last: it fills the list and the table, and skips whichever of them does not
    // exist yet.
    atualizarDispositivos();
    return pagina;
}

// Asks the system for printers and ports, keeps both answers in members and draws them. Drawing is
// a separate step, so mostrarDispositivos can be run again, to renew the translated texts for
// instance, without another query.
void GestaoWidget::atualizarDispositivos()
{
    impressorasSistema = DispositivosSistema::impressoras();
    portasSistema = DispositivosSistema::portasSerie();
    mostrarDispositivos();
}

// Rebuilds both lists from the stored answers, and reads each port's parameters from the settings
// again as it goes. The printer list and the port table are checked separately, so either may be
// missing.
void GestaoWidget::mostrarDispositivos()
{
    if (listaImpressorasWindows) {
        // The star marking the default printer, and the two spaces before it, are display only;
        // they are not part of the name to copy into a destination.
        listaImpressorasWindows->clear();
        for (const ImpressoraSistema &i : std::as_const(impressorasSistema))
            listaImpressorasWindows->addItem(i.predefinida ? i.nome + QStringLiteral("  ★") : i.nome);
        if (impressorasSistema.isEmpty())
            listaImpressorasWindows->addItem(t(gestao::chaveDoSistema("gestao.config_sem_impressoras_windows", "gestao.config_sem_impressoras_linux")));
    }

    if (!tabelaPortasCom)
        return;
    // The "no ports" row merges all four columns. Without clearing that span, the first port found
    // by a later refresh would be drawn across the whole row, hiding its other cells. Setting the
    // row count to zero then drops the old items and buttons.
    tabelaPortasCom->clearSpans();
    tabelaPortasCom->setRowCount(0);
    const QList<PortaSerieSistema> &portas = portasSistema;
    if (portas.isEmpty()) {
        tabelaPortasCom->setRowCount(1);
        tabelaPortasCom->setItem(0, 0, new QTableWidgetItem(t(gestao::chaveDoSistema("gestao.config_sem_portas_com", "gestao.config_sem_portas_com_linux"))));
        tabelaPortasCom->setSpan(0, 0, 1, 4);
        return;
    }
    // The rows must exist before they are filled, as setItem has no effect on a row outside the
    // table.
    tabelaPortasCom->setRowCount(int(portas.size()));
    for (int i = 0; i < portas.size(); ++i) {
        const QString porta = normalizarPortaCom(portas.at(i).nome);
        auto *itemPorta = new QTableWidgetItem(porta);
        // Marks the row as a real port; the double tap and editarParametrosCom both test this
        // value before they act.
        itemPorta->setData(papelPorta, porta);
        tabelaPortasCom->setItem(i, 0, itemPorta);
        const QString descricao = portas.at(i).descricao;
        tabelaPortasCom->setItem(i, 1, new QTableWidgetItem(descricao.isEmpty() ? QStringLiteral("—") : descricao));
        tabelaPortasCom->setItem(i, 2, new QTableWidgetItem(descreverParametrosCom(lerParametrosCom(porta))));
        QPushButton *botao = gestao::criarBotaoCelula("botaoConfigurarCom", "gestao.config_com_botao");
        // The button remembers its row number, not the port. That holds because every refresh
        // creates the rows and their buttons together; reordering the rows afterwards would make a
        // button open another port.
        connect(botao, &QPushButton::clicked, this, [this, i] { editarParametrosCom(i); });
        tabelaPortasCom->setCellWidget(i, 3, botao);
    }
}

// Edits one port's parameters in a modal dialog: reads the stored value, offers its parts, and on
// acceptance saves the new value, updates the row and puts the full destination into the test
// field. A row that is missing or carries no port is ignored.
void GestaoWidget::editarParametrosCom(int linha)
{
    if (!tabelaPortasCom)
        return;
    QTableWidgetItem *item = tabelaPortasCom->item(linha, 0);
    if (!item || item->data(papelPorta).toString().isEmpty())
        return;
    // The name is copied out here, so nothing after the dialog depends on this table item still
    // existing.
    const QString porta = normalizarPortaCom(item->text().trimmed());
    if (porta.isEmpty())
        return;
    const ParametrosCom atual = separarParametros(lerParametrosCom(porta));

    QDialog dialogo(this);
    dialogo.setObjectName(QStringLiteral("dialogoParametrosCom"));
    dialogo.setWindowTitle(t("gestao.config_com_titulo"));
    dialogo.setMinimumWidth(340);
    dialogo.setStyleSheet(QStringLiteral("QDialog { background:%1; }"
                                         "QLabel { color:%2; background:transparent; }"
                                         "QComboBox { background:%3; border:1px solid %4; border-radius:6px; "
                                         "color:%5; padding:6px; }")
                              .arg(cor::painel, cor::texto, cor::controlo, cor::borda, cor::textoForte));
    auto *formulario = new QFormLayout(&dialogo);
    formulario->setSpacing(12);
    formulario->setContentsMargins(20, 20, 20, 16);

    auto *rotuloPorta = new QLabel(porta);
    rotuloPorta->setObjectName(QStringLiteral("rotuloPortaCom"));
    rotuloPorta->setStyleSheet(QStringLiteral("font-weight:bold;color:%1;background:transparent;").arg(cor::destaque));
    formulario->addRow(t("gestao.config_com_porta"), rotuloPorta);

    // Editable: a rate outside the list is kept as typed.
    auto *baud = new QComboBox;
    baud->setObjectName(QStringLiteral("comboBaudCom"));
    baud->setEditable(true);
    baud->addItems({ QStringLiteral("1200"), QStringLiteral("2400"), QStringLiteral("4800"), QStringLiteral("9600"),
        QStringLiteral("19200"), QStringLiteral("38400"), QStringLiteral("57600"), QStringLiteral("115200") });
    // This works for a rate outside the list, such as 14400, only because the box was made
    // editable first; a fixed box would ignore a text that matches no entry.
    baud->setCurrentText(atual.baud);
    formulario->addRow(t("gestao.config_com_baud"), baud);

    auto *paridade = new QComboBox;
    paridade->setObjectName(QStringLiteral("comboParidadeCom"));
    // The visible text is translated, while the letter kept as the entry's data is what gets
    // stored, so a saved value reads the same in every language.
    paridade->addItem(t("gestao.config_com_paridade_nenhuma"), QStringLiteral("N"));
    paridade->addItem(t("gestao.config_com_paridade_par"), QStringLiteral("E"));
    paridade->addItem(t("gestao.config_com_paridade_impar"), QStringLiteral("O"));
    // The entries hold capital letters, so a stored "e" is raised to "E" before it is looked up.
    gestao::selecionarPorValor(paridade, atual.paridade.toUpper());
    formulario->addRow(t("gestao.config_com_paridade"), paridade);

    auto *stopBits = new QComboBox;
    stopBits->setObjectName(QStringLiteral("comboStopBitsCom"));
    for (const QString &s : { QStringLiteral("1"), QStringLiteral("1.5"), QStringLiteral("2") })
        stopBits->addItem(s, s);
    gestao::selecionarPorValor(stopBits, atual.stopBits);
    formulario->addRow(t("gestao.config_com_stopbits"), stopBits);

    auto *botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    botoes->button(QDialogButtonBox::Ok)->setText(t("comum.guardar"));
    botoes->button(QDialogButtonBox::Cancel)->setText(t("comum.cancelar"));
    for (QAbstractButton *b : botoes->buttons())
        b->setStyleSheet(estiloBotao);
    connect(botoes, &QDialogButtonBox::accepted, &dialogo, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, &dialogo, &QDialog::reject);
    formulario->addRow(botoes);

    // Cancelling leaves the setting, the row and the test field as they were. After acceptance the
    // boxes can still be read, since they belong to the dialog, which lives until this method
    // returns.
    if (executarModal(&dialogo) != QDialog::Accepted)
        return;

    // A rate left blank becomes 9600. Storing it empty would leave a value starting with a colon,
    // and separarParametros gives no fallback for a part that is present but empty.
    QString novoBaud = baud->currentText().trimmed();
    if (novoBaud.isEmpty())
        novoBaud = QStringLiteral("9600");
    const QString novaParidade = paridade->currentData().toString();
    const QString novosStopBits = stopBits->currentData().toString();
    // The order has to match separarParametros: rate, parity, stop bits. Choosing 19200, even
    // parity and one stop bit gives "19200:E:1", and for COM3 the test field then receives
    // "COM3:19200:E:1".
    const QString valor = QStringLiteral("%1:%2:%3").arg(novoBaud, novaParidade, novosStopBits);
    QSettings().setValue(chavePortas + porta, valor);

    // Looked up only now, after the dialog has closed, and created if the row has no such cell, so
    // the new parameters show without rebuilding the table.
    QTableWidgetItem *celula = tabelaPortasCom->item(linha, 2);
    if (!celula) {
        celula = new QTableWidgetItem;
        tabelaPortasCom->setItem(linha, 2, celula);
    }
    celula->setText(descreverParametrosCom(valor));
    // The whole destination, ready to test or to copy into a printer's destination.
    if (campoTesteDestino)
        campoTesteDestino->setText(QStringLiteral("%1:%2").arg(porta, valor));
}

// Prints the test page to whatever the field holds, whether typed or filled in from the port
// table. An empty field does nothing and leaves the previous result on show.
void GestaoWidget::onTestarImpressao()
{
    if (!campoTesteDestino || !rotuloResultadoTeste)
        return;
    const QString destino = campoTesteDestino->text().trimmed();
    if (destino.isEmpty())
        return;
    QString erro;
    // The destination is used as typed apart from outer spaces; port names are not normalised
    // here. It also goes to the page builder, and erro carries the reason shown when printing
    // fails.
    if (imprimirTexto(destino, gestao::paginaTeste(QStringLiteral("CorvalintePOS - quorvex"), destino), &erro)) {
        rotuloResultadoTeste->setStyleSheet(
            QStringLiteral("color:%1;font-size:12px;background:transparent;").arg(cor::estadoOkClaro));
        rotuloResultadoTeste->setText(t("gestao.config_teste_ok"));
    } else {
        // The colour is set on both outcomes because the label is reused; a failure after a
        // success would otherwise appear in the success colour.
        rotuloResultadoTeste->setStyleSheet(
            QStringLiteral("color:%1;font-size:12px;background:transparent;").arg(cor::erro));
        rotuloResultadoTeste->setText(erro);
    }
}
