/*
 * Resolves the colour of a legend square from two sources: the user's ini file, read once per
 * object into a hash, and a built-in table used when the hash has no entry. Writing or erasing a
 * colour changes the file first and the hash after it. The legend strip keeps no colour object of
 * its own: each paint or menu action builds a new one, so it works from what the file holds at
 * that moment.
 */
#include "CoresLegenda.h"

#include "ArquivoIni.h"
#include "LayoutGrade.h"

#include <QColorDialog>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPalette>

namespace cores_legenda {

struct TPadrao
{
    const char *Caixa;
    int R, G, B;
};

// Boxes of different legends that show the same state repeat the same triple, as
// shpAguardandoGeracao and shpGAguardandoGeracao do with 251, 253, 215. Nothing links the rows, so
// changing one leaves the others as they are.
const TPadrao padroes[] = {
    {"shpSelecionado", 207, 254, 223},
    {"shpAguardandoGeracao", 251, 253, 215},
    {"shpEnvioPendente", 232, 232, 232},
    {"shpEnvioPendenteErro", 255, 225, 225},
    {"shpAguardandoRegeracao", 226, 239, 254},
    {"shpAguardandoEnvio", 225, 248, 253},
    {"shpEnviado", 207, 254, 223},
    {"shpAguardandoAssinaturaCDA", 221, 204, 236},
    {"shpGAguardandoGeracao", 251, 253, 215},
    {"shpGAguardandoRegeracao", 226, 239, 254},
    {"shpGEnvioPendenteErro", 255, 225, 225},
    {"shpGAguardandoEnvio", 225, 248, 253},
    {"shpGAguardandoAssinaturaCDA", 221, 204, 236},
    {"shpOK", 207, 254, 223},
    {"shpFalha", 255, 225, 225},
    {"shpNaoEnviadas", 251, 253, 215},
    {"shpEnviadas", 207, 254, 223},
    {"shpComErro", 255, 225, 225},
    {"shpAAguardandoAssinaturaCDA", 221, 204, 236},
    {"shpAssinaturaCDAOk", 207, 254, 223},
    {"shpAssinaturaCDAErro", 255, 225, 225},
    // The subpoena desk's deadlines and the petition list's send statuses.
    {"shpNoPrazo", 236, 254, 255},
    {"shpVencendo", 253, 253, 226},
    {"shpVencida", 255, 233, 233},
    {"shpArquivada", 232, 232, 232},
    {"shpEmAberto", 226, 239, 254},
    {"shpFinalizado", 251, 253, 215},
    {"shpEmEnvio", 255, 225, 225},
};

} // namespace cores_legenda

// The file is read only here, so an object does not see what another one writes later. A value
// that is not a colour is skipped, and the box falls back to its default.
TCoresLegenda::TCoresLegenda(const QString &secao)
    : FSecao(secao)
{
    const QString arquivo = Arquivo();
    if (!QFileInfo::exists(arquivo))
        return;
    const TArquivoIni ini(arquivo);
    for (const QString &chave : ini.Chaves(secao)) {
        const QColor cor = LerCor(ini.Ler(secao, chave, QString()));
        if (cor.isValid())
            FCores.insert(chave.toLower(), cor);
    }
}

QString TCoresLegenda::Arquivo()
{
    return QFileInfo(ArquivoLayoutGrades()).dir().filePath(QStringLiteral("legendapet.ini"));
}

QColor TCoresLegenda::PadraoDe(const QString &caixa)
{
    for (const auto &padrao : cores_legenda::padroes)
        if (caixa.compare(QLatin1String(padrao.Caixa), Qt::CaseInsensitive) == 0)
            return QColor(padrao.R, padrao.G, padrao.B);
    return QColor();
}

// Keys are kept in lower case by the constructor, Gravar and Restaurar, so the lookup must lower
// the name too.
QColor TCoresLegenda::Cor(const QString &caixa) const
{
    return FCores.value(caixa.toLower(), PadraoDe(caixa));
}

QColor TCoresLegenda::LerCor(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.startsWith(QLatin1Char('$'))) {
        bool ok = false;
        const uint valor = t.mid(1).toUInt(&ok, 16);
        // The "$" and eight digits make nine characters at most. The lowest byte is red and the
        // topmost one is ignored: "$00D7FDFB" gives FB = 251 red, FD = 253 green, D7 = 215 blue.
        if (!ok || t.size() > 9)
            return QColor();
        return QColor(int(valor & 0xFF), int((valor >> 8) & 0xFF), int((valor >> 16) & 0xFF));
    }
    // The platform's names: "clRed", or a plain colour name.
    QString nome = t;
    // "clRed" is looked up as "Red", which Qt accepts in either case; a name Qt does not know
    // gives an invalid colour.
    if (nome.startsWith(QLatin1String("cl"), Qt::CaseInsensitive))
        nome = nome.mid(2);
    return QColor::isValidColorName(nome) ? QColor::fromString(nome) : QColor();
}

// Inverse of the "$" branch of LerCor. Each byte is padded to two digits, or the bytes after it
// would shift: 226, 239, 254 becomes "$00FEEFE2". Alpha is not kept.
QString TCoresLegenda::TextoCor(const QColor &cor)
{
    return QStringLiteral("$00")
           + QStringLiteral("%1%2%3")
                 .arg(cor.blue(), 2, 16, QLatin1Char('0'))
                 .arg(cor.green(), 2, 16, QLatin1Char('0'))
                 .arg(cor.red(), 2, 16, QLatin1Char('0'))
                 .toUpper();
}

// The folder must exist before the file is saved. The hash changes last, so an exception while
// writing leaves the old colour in memory.
void TCoresLegenda::Gravar(const QString &caixa, const QColor &cor)
{
    QDir().mkpath(QFileInfo(Arquivo()).path());
    TArquivoIni ini(Arquivo());
    ini.Gravar(FSecao, caixa, TextoCor(cor));
    ini.Salvar();
    FCores.insert(caixa.toLower(), cor);
}

void TCoresLegenda::Restaurar(const QString &caixa)
{
    // Without a file there is nothing to erase, and none is created just for that.
    if (QFileInfo::exists(Arquivo())) {
        TArquivoIni ini(Arquivo());
        ini.Apagar(FSecao, caixa);
        ini.Salvar();
    }
    FCores.remove(caixa.toLower());
}

QWidget *LegendaCores(QWidget *pai, const QString &secao, const QList<QPair<QString, QString>> &caixas,
                      const std::function<void()> &aoMudar)
{
    auto *faixa = new QWidget(pai);
    auto *layout = new QHBoxLayout(faixa);
    layout->setContentsMargins(0, 0, 0, 0);
    for (const auto &[nome, legenda] : caixas) {
        auto *caixa = new QFrame(faixa);
        caixa->setObjectName(nome);
        caixa->setFixedSize(16, 16);
        caixa->setFrameShape(QFrame::Box);
        caixa->setAutoFillBackground(true);
        // Captures by value because it runs again from the menu, long after this function has
        // returned. The palette is copied, changed and set back, since setting it is what repaints
        // the square.
        const auto pintar = [caixa, secao] {
            QPalette paleta = caixa->palette();
            paleta.setColor(QPalette::Window, TCoresLegenda(secao).Cor(caixa->objectName()));
            caixa->setPalette(paleta);
        };
        pintar();
        caixa->setContextMenuPolicy(Qt::CustomContextMenu);
        // The square is also the context object, so the connection ends when it is destroyed.
        QObject::connect(caixa, &QWidget::customContextMenuRequested, caixa, [caixa, secao, pintar, aoMudar](const QPoint &ponto) {
            QMenu menu(caixa);
            menu.addAction(QStringLiteral("Alterar cor da legenda"), caixa, [caixa, secao, pintar, aoMudar] {
                const QColor cor = QColorDialog::getColor(TCoresLegenda(secao).Cor(caixa->objectName()), caixa);
                if (!cor.isValid())
                    return;
                TCoresLegenda(secao).Gravar(caixa->objectName(), cor);
                pintar();
                if (aoMudar)
                    aoMudar();
            });
            // The default returns the next time the window opens.
            menu.addAction(QStringLiteral("Retornar à cor original"), caixa,
                           [caixa, secao] { TCoresLegenda(secao).Restaurar(caixa->objectName()); });
            menu.exec(caixa->mapToGlobal(ponto));
        });
        layout->addWidget(caixa);
        if (!legenda.isEmpty()) {
            layout->addWidget(new QLabel(legenda, faixa));
            layout->addSpacing(8);
        }
    }
    // The stretch keeps several squares packed to the left; a lone square adds none to the strip.
    if (caixas.size() > 1)
        layout->addStretch();
    return faixa;
}
