/*
 * Builds a report as a flat list of bands while its object is created, then lets the print engine
 * walk that list as if it were a record set. The constructors ask the data functions for sorted
 * rows, open a group at each change of module, user or position, and append closures that draw
 * later. A band keeps just the key of its group; the heading is looked up by that key when the
 * band becomes current. PrimeiroRegistro resets the position and the row count, and the summary
 * has to come after the details because the count grows as rows are drawn.
 */
#include "Q_Rel_Acessos.h"

#include "ConfAcessos.h"
#include "FuncoesDatas.h"
#include "FuncoesMatematicas.h"
#include "Info.h"
#include "Parametros.h"

#include <QPainter>
#include <QPen>

namespace {

// The layout of the bands, in millimetres (the printable width is 190).
constexpr double qrel_AlturaLinha = 4.6;
constexpr double qrel_AlturaExplicacao = 3.6;
constexpr double qrel_AlturaCabecalhoModulo = 7;
constexpr double qrel_AlturaRodapeGrupo = 3;
// DesenharAssinatura draws down to 41 mm (captions from 36, 5 high), so this height must grow with
// anything added there.
constexpr double qrel_AlturaAssinatura = 44;
constexpr double qrel_AlturaContagem = 6;
// The columns of an access row: name from 4 to 144, value from 146 to 172, number from 174 to the
// right edge at 190. AdicionarAcesso derives the widths from these starts, so moving one also
// resizes the column before it.
constexpr double qrel_XValor = 146;
constexpr double qrel_XPosicao = 174;
constexpr double qrel_XExplicacao = 12;
// The rule under the titles lies at 10.6, just inside this height; the caller adds 1 for the gap
// above.
constexpr double qrel_AlturaTitulosChave = 11;
constexpr double qrel_AlturaLinhaUsuario = 4.6;
const QColor qrel_CorFundo(232, 232, 232);

// A dotted rule across the band at y.
void qrel_LinhaPontilhada(TPaginaRelatorio &pagina, double y, double x1, double x2)
{
    // The painter is shared with the rest of the page, so the dotted pen is undone at the end;
    // otherwise it would stay set for whatever is drawn next. The painter works in pixels, hence
    // the conversions.
    QPainter &pintor = pagina.Pintor();
    pintor.save();
    QPen caneta(Qt::black);
    caneta.setStyle(Qt::DotLine);
    caneta.setWidthF(0.3 * pagina.PixelsPorMm());
    pintor.setPen(caneta);
    const QRectF linha = pagina.EmPixels(QRectF(x1, y, x2 - x1, 0));
    pintor.drawLine(linha.topLeft(), linha.topRight());
    pintor.restore();
}

// The text as it fits in the width, ended by "…" when it was cut.
QString qrel_Encurtado(TPaginaRelatorio &pagina, const QString &texto, const QFont &fonte, double largura)
{
    if (pagina.LarguraTexto(texto, fonte) <= largura)
        return texto;
    QString curto = texto;
    // Drops one character at a time and measures with the "…" included, so that the result itself
    // fits. When not even one character fits, or the width is negative, the result is empty and
    // has no mark. A blank left at the cut goes too: "Maria da " ends as "Maria da…".
    while (!curto.isEmpty() && pagina.LarguraTexto(curto + u'…', fonte) > largura)
        curto.chop(1);
    return curto.isEmpty() ? QString() : curto.trimmed() + u'…';
}

// Labels and values on one line, each pair after the previous one; a value
// that would pass the right edge is shortened.
void qrel_Rotulos(TPaginaRelatorio &pagina, const QRectF &area, const QList<QPair<QString, QString>> &rotulos)
{
    const QFont negrito = FonteRelatorio(9, true);
    const QFont normal = FonteRelatorio(9);
    double x = 0;
    for (const auto &[rotulo, valor] : rotulos) {
        // A gap of 1.5 mm follows the label and 6 mm follow the value: a label 12 wide puts its
        // value at 13.5, and a value 20 wide puts the next label at 39.5.
        const double largura = pagina.LarguraTexto(rotulo, negrito) + 1.5;
        pagina.Texto(QRectF(x, area.top(), largura, area.height()), rotulo, negrito);
        x += largura;
        // Only the value gives way when space runs out; labels are drawn whole. If x is already
        // past the edge the width is negative and the value comes out empty.
        const QString texto = qrel_Encurtado(pagina, valor, normal, area.width() - x);
        pagina.Texto(QRectF(x, area.top(), area.width() - x, area.height()), texto, normal);
        x += pagina.LarguraTexto(texto, normal) + 6;
    }
}

// Has to be drawn before the text of the same area, which it would otherwise cover.
void qrel_Fundo(TPaginaRelatorio &pagina, const QRectF &area)
{
    pagina.Pintor().fillRect(pagina.EmPixels(area), qrel_CorFundo);
}

// The caption of a position in the report of users per key.
QString qrel_TituloAcesso(const TLinhaUsuarioPorAcesso &linha)
{
    return QStringLiteral("Acesso ") + QString::number(linha.IdAcesso) + QStringLiteral(" - ") + linha.DsAcesso;
}

// From the top of the area: the shaded caption from 0.5 to 6, the titles from 6.3 to 10.3, the
// rule at 10.6. The titles start at 2, 42 and 132, where TrelAcessosUsuario also starts its
// values, so both must change together.
void qrel_TitulosColunasChave(TPaginaRelatorio &pagina, const QRectF &area, const QString &grupo)
{
    qrel_Fundo(pagina, QRectF(0, area.top() + 0.5, area.width(), 5.5));
    pagina.Texto(QRectF(1, area.top() + 0.5, area.width() - 2, 5.5), grupo, FonteRelatorio(9, true));
    const QFont fonte = FonteRelatorio(8, true);
    const double y = area.top() + 6.3;
    pagina.Texto(QRectF(2, y, 38, 4), QStringLiteral("Usuário"), fonte);
    pagina.Texto(QRectF(42, y, 88, 4), QStringLiteral("Nome"), fonte);
    pagina.Texto(QRectF(132, y, 58, 4), QStringLiteral("Acesso por"), fonte);
    pagina.Linha(area.top() + 10.6, 0, area.width(), 0.2);
}

} // namespace

// ---- Common layout

TRelatorioAcessos::TRelatorioAcessos()
{
    // Taken once at creation, so printing the same object again shows the same date.
    FDataAssinatura = ServerNow().date().toString(QStringLiteral("dd/MM/yyyy"));
}

// The key must not be empty, since an empty key means "no group". Using a key again replaces its
// heading for the earlier bands too, because they find it by key at print time.
void TRelatorioAcessos::IniciarGrupo(const QString &chave, double altura, const TDesenho &cabecalho)
{
    FGrupoAberto = chave;
    FCabecalhos.insert(chave, {altura, cabecalho});
}

// Clears the open key only; the headings stay stored, as the bands already added still look them
// up.
void TRelatorioAcessos::TerminarGrupo()
{
    FGrupoAberto.clear();
}

void TRelatorioAcessos::AdicionarFaixa(const TFaixa &faixa)
{
    FFaixas.append(faixa);
    // A band that names its own group keeps it; the others join the open group, or none if no
    // group is open.
    if (FFaixas.last().Grupo.isEmpty())
        FFaixas.last().Grupo = FGrupoAberto;
}

void TRelatorioAcessos::AdicionarFaixa(double altura, const TDesenho &desenho)
{
    TFaixa faixa;
    faixa.Altura = altura;
    faixa.Desenho = desenho;
    AdicionarFaixa(faixa);
}

void TRelatorioAcessos::AdicionarRotulos(const QList<QPair<QString, QString>> &rotulos, double altura)
{
    // The labels are captured by copy, because the band is drawn long after the caller's list is
    // gone.
    AdicionarFaixa(altura, [rotulos](TPaginaRelatorio &pagina, const QRectF &area) {
        qrel_Rotulos(pagina, area, rotulos);
    });
}

namespace {

// A user's two lines: code and login, full name and status.
std::function<void(TPaginaRelatorio &, const QRectF &)> qrel_Usuario(const QPair<QString, QString> &primeiro,
                                                                     const QPair<QString, QString> &segundo,
                                                                     const QString &nomeCompleto, const QString &status)
{
    const QList<QPair<QString, QString>> linha1 = {primeiro, segundo};
    const QList<QPair<QString, QString>> linha2 = {{QStringLiteral("Nome Completo:"), nomeCompleto},
                                                   {QStringLiteral("Status:"), status}};
    // Returns a closure that owns copies of both lines, so that a plain band and a group heading
    // can share the same drawing. It uses 9.2 mm from the top of the area it is given.
    return [linha1, linha2](TPaginaRelatorio &pagina, const QRectF &area) {
        qrel_Rotulos(pagina, QRectF(0, area.top(), area.width(), qrel_AlturaLinhaUsuario), linha1);
        qrel_Rotulos(pagina, QRectF(0, area.top() + qrel_AlturaLinhaUsuario, area.width(), qrel_AlturaLinhaUsuario),
                     linha2);
    };
}

} // namespace

// One band, so that a page break never parts the two lines.
void TRelatorioAcessos::AdicionarUsuario(const QPair<QString, QString> &primeiro,
                                         const QPair<QString, QString> &segundo, const QString &nomeCompleto,
                                         const QString &status)
{
    // Two lines of 4.6 plus 0.5 below: 9.7 mm.
    AdicionarFaixa(2 * qrel_AlturaLinhaUsuario + 0.5, qrel_Usuario(primeiro, segundo, nomeCompleto, status));
}

void TRelatorioAcessos::IniciarGrupoUsuario(int codigo, const QPair<QString, QString> &primeiro,
                                            const QPair<QString, QString> &segundo, const QString &nomeCompleto,
                                            const QString &status)
{
    const TDesenho usuario = qrel_Usuario(primeiro, segundo, nomeCompleto, status);
    // The key uses the code, not the name, so that two users of the same name keep separate
    // headings. The height is 10.7: 1 mm of gap above, the two lines, and 0.5 below.
    IniciarGrupo(QStringLiteral("Usuário %1").arg(codigo), 2 * qrel_AlturaLinhaUsuario + 1.5,
                 [usuario](TPaginaRelatorio &pagina, const QRectF &area) {
                     usuario(pagina, area.adjusted(0, 1, 0, 0));
                 });
}

// The explanation lines travel with their row: one band, never split by a
// page break.
void TRelatorioAcessos::AdicionarAcesso(const TLinhaRelatorioAcesso &linha, bool detalhado)
{
    // An access without explanation text gives an empty list, and its band is then as high as in
    // the plain report.
    const QStringList explicacao = detalhado ? LinhasExplicacao(linha.DsAcesso) : QStringList();
    TFaixa faixa;
    // With two explanation lines: 4.6 + 2 * 3.6 + 1 = 12.8 mm; with none, 4.6. The drawing below
    // uses the same steps, so height and drawing must change together.
    faixa.Altura = qrel_AlturaLinha + (explicacao.isEmpty() ? 0 : explicacao.size() * qrel_AlturaExplicacao + 1);
    faixa.LinhaAcesso = true;
    faixa.Desenho = [linha, explicacao](TPaginaRelatorio &pagina, const QRectF &area) {
        const QFont fonte = FonteRelatorio(8.5);
        const double y = area.top();
        pagina.Texto(QRectF(4, y, qrel_XValor - 6, qrel_AlturaLinha), linha.NomeAcesso, fonte);
        // "Sim" and "Restringir" stand out in bold; "Não" prints in normal weight.
        pagina.Texto(QRectF(qrel_XValor, y, qrel_XPosicao - qrel_XValor - 2, qrel_AlturaLinha),
                     TextoValorAcesso(linha.Acesso), FonteRelatorio(8.5, linha.Acesso != ValorAcessoNao));
        pagina.Texto(QRectF(qrel_XPosicao, y, area.width() - qrel_XPosicao, qrel_AlturaLinha),
                     StrZero(linha.IdAcesso, 3, 0), fonte, Qt::AlignRight | Qt::AlignVCenter);
        // The explanation lines start below the row, the first at 4.6 and the second at 8.2,
        // indented to 12.
        const QFont fonteExplicacao = FonteRelatorio(7.5, false, true);
        for (int i = 0; i < explicacao.size(); ++i)
            pagina.Texto(QRectF(qrel_XExplicacao, y + qrel_AlturaLinha + i * qrel_AlturaExplicacao,
                                area.width() - qrel_XExplicacao, qrel_AlturaExplicacao),
                         explicacao.at(i), fonteExplicacao);
    };
    AdicionarFaixa(faixa);
}

void TRelatorioAcessos::IniciarGrupoModulo(const QString &modulo, const QString &nome)
{
    // The fixed prefix keeps the key from being empty and apart from the keys of users and
    // positions.
    IniciarGrupo(QStringLiteral("Módulo ") + modulo, qrel_AlturaCabecalhoModulo,
                 [modulo, nome](TPaginaRelatorio &pagina, const QRectF &area) {
                     // Of the 7 mm, the shading takes 1 to 6.5, which leaves white above and
                     // below.
                     const QRectF faixa(0, area.top() + 1, area.width(), area.height() - 1.5);
                     qrel_Fundo(pagina, faixa);
                     const QFont negrito = FonteRelatorio(9.5, true);
                     const QString rotulo = QStringLiteral("Módulo:");
                     const double x = pagina.LarguraTexto(rotulo, negrito) + 3;
                     pagina.Texto(faixa.adjusted(1, 0, 0, 0), rotulo, negrito);
                     pagina.Texto(QRectF(x, faixa.top(), 14, faixa.height()), modulo, negrito);
                     pagina.Texto(QRectF(x + 14, faixa.top(), area.width() - x - 14, faixa.height()), nome,
                                  FonteRelatorio(9.5));
                 });
}

void TRelatorioAcessos::AdicionarRodapeGrupo()
{
    AdicionarFaixa(qrel_AlturaRodapeGrupo, [](TPaginaRelatorio &pagina, const QRectF &area) {
        qrel_LinhaPontilhada(pagina, area.top() + 1, 0, area.width());
    });
}

// The pointer leads into the list, so it must not be kept across an added band.
const TRelatorioAcessos::TFaixa *TRelatorioAcessos::FaixaAtual() const
{
    return FAtual < FFaixas.size() ? &FFaixas.at(FAtual) : nullptr;
}

// Null past the end, for a band without group, or for a key that was never opened with
// IniciarGrupo.
const TRelatorioAcessos::TCabecalho *TRelatorioAcessos::CabecalhoAtual() const
{
    const TFaixa *faixa = FaixaAtual();
    if (!faixa || faixa->Grupo.isEmpty())
        return nullptr;
    const auto cabecalho = FCabecalhos.constFind(faixa->Grupo);
    return cabecalho == FCabecalhos.constEnd() ? nullptr : &cabecalho.value();
}

// The headings of the groups: one group header band before the detail,
// whose key is the current band's group; bands outside any group print it
// not.
QList<TBanda> TRelatorioAcessos::Bandas()
{
    QList<TBanda> bandas = TQ_Padrao::Bandas();
    TBanda cabecalho;
    cabecalho.Tipo = TTipoBanda::CabecalhoGrupo;
    cabecalho.Nome = QStringLiteral("Grupo");
    cabecalho.RepetirEmCadaPagina = true;
    cabecalho.ManterComProxima = true;
    // The band is used unchecked here, so the key may be asked for only while there is a current
    // record.
    cabecalho.ChaveGrupo = [this] { return QVariant(FaixaAtual()->Grupo); };
    // Guards the two functions below, which use the heading without a test: they need this
    // condition to hold for the current band.
    cabecalho.Condicao = [this] { return CabecalhoAtual() != nullptr; };
    cabecalho.CalcularAltura = [this] { return CabecalhoAtual()->Altura; };
    cabecalho.Desenhar = [this](TPaginaRelatorio &pagina, const QRectF &area) {
        CabecalhoAtual()->Desenho(pagina, area);
    };
    // The heading goes right before the first detail band. The loop must stop after inserting: the
    // detail moves to i + 1, so going on would meet it again and insert without end.
    for (qsizetype i = 0; i < bandas.size(); ++i) {
        if (bandas.at(i).Tipo == TTipoBanda::Detalhe) {
            bandas.insert(i, cabecalho);
            break;
        }
    }
    return bandas;
}

// Resets the row count with the position; otherwise a second run would add its rows to those of
// the first.
void TRelatorioAcessos::PrimeiroRegistro()
{
    FAtual = 0;
    FLinhasImpressas = 0;
}

bool TRelatorioAcessos::FimDosRegistros() const
{
    // A report without bands is at its end at once, so AlturaDetalhe and DesenharDetalhe, which
    // read the current band unchecked, must not be called then.
    return FAtual >= FFaixas.size();
}

void TRelatorioAcessos::ProximoRegistro()
{
    ++FAtual;
}

double TRelatorioAcessos::AlturaDetalhe() const
{
    return FFaixas.at(FAtual).Altura;
}

void TRelatorioAcessos::DesenharDetalhe(TPaginaRelatorio &pagina, const QRectF &area)
{
    const TFaixa &faixa = FFaixas.at(FAtual);
    faixa.Desenho(pagina, area);
    // Counted when drawn, not when added, and only for bands marked as rows; titles, members and
    // dotted rules leave the count alone.
    if (faixa.LinhaAcesso)
        ++FLinhasImpressas;
}

double TRelatorioAcessos::AlturaSumario() const
{
    // 50 mm with the signature block, 6 without. DesenharSumario fills exactly this height.
    return qrel_AlturaContagem + (ExibirAssinatura ? qrel_AlturaAssinatura : 0);
}

// The signature block on top, the count of access rows at the bottom.
void TRelatorioAcessos::DesenharSumario(TPaginaRelatorio &pagina, const QRectF &area)
{
    if (ExibirAssinatura)
        DesenharAssinatura(pagina, QRectF(0, area.top(), area.width(), qrel_AlturaAssinatura));

    // Placed from the bottom of the area, so the count needs no knowledge of whether the block was
    // drawn above it.
    const QRectF linha(0, area.bottom() - qrel_AlturaContagem, area.width(), qrel_AlturaContagem);
    const QFont negrito = FonteRelatorio(9, true);
    // Stays 0 when the number is switched off, and the caption then starts at the left edge.
    double x = 0;
    if (ContagemRegistros().Enabled) {
        const QString contagem = QString::number(FLinhasImpressas);
        pagina.Texto(linha, contagem, negrito);
        x = pagina.LarguraTexto(contagem, negrito) + 1.5;
    }
    if (lblqreg.Enabled)
        pagina.Texto(linha.adjusted(x, 0, 0, 0), lblqreg.Caption, FonteRelatorio(9));
}

// On the 190 mm page the upper rule runs from 50 to 140 and the two lower ones from 10 to 85 and
// from 105 to 180, each with its caption centred below it.
void TRelatorioAcessos::DesenharAssinatura(TPaginaRelatorio &pagina, const QRectF &area) const
{
    const QFont fonte = FonteRelatorio(9);
    const double y = area.top();
    const double largura = area.width();
    pagina.Texto(QRectF(0, y + 1, largura, 5),
                 QStringLiteral("Declaro estar ciente de meus acessos aos sistemas acima descritos:"), fonte);
    pagina.Linha(y + 15, largura / 2 - 45, largura / 2 + 45, 0.2);
    pagina.Texto(QRectF(0, y + 19, largura, 5),
                 QStringLiteral("Autorizo os acessos acima descritos. Em ") + FDataAssinatura + u'.', fonte);
    const double yAssinaturas = y + 35;
    pagina.Linha(yAssinaturas, 10, 85, 0.2);
    pagina.Linha(yAssinaturas, largura - 85, largura - 10, 0.2);
    pagina.Texto(QRectF(10, yAssinaturas + 1, 75, 5), QStringLiteral("Chefia Imediata"), fonte, Qt::AlignCenter);
    pagina.Texto(QRectF(largura - 85, yAssinaturas + 1, 75, 5), QStringLiteral("Subsecretário"), fonte,
                 Qt::AlignCenter);
}

// ---- Accesses of a user

TQ_Rel_AcessoUsuario::TQ_Rel_AcessoUsuario(int codigoUsuario, const QString &usuario, bool detalhado,
                                           const QString &opcao, const QString &status,
                                           const QString &nomeCompleto)
{
    // Only the exact text "S" turns the block on; a missing parameter counts as "S".
    ExibirAssinatura =
        ParametroValor(QStringLiteral("ASSACESS"), ModuloAdministracao, QStringLiteral("S")).toString()
        == QLatin1String("S");
    ReportTitle = QStringLiteral("Acessos por Usuário [%1]").arg(TextoOpcaoAcessos(opcao));
    AdicionarRotulos({{QStringLiteral("Código:"), QString::number(codigoUsuario)},
                      {QStringLiteral("Usuário:"), usuario}});
    AdicionarRotulos({{QStringLiteral("Nome Completo:"), nomeCompleto},
                      {QStringLiteral("Status:"), status}},
                     6.5);

    // The rows come already filtered and module by module. A module without remaining rows
    // therefore gets neither heading nor closing rule.
    const QList<TLinhaRelatorioAcesso> linhas = AcessosDoUsuario(codigoUsuario, opcao);
    for (int i = 0; i < linhas.size(); ++i) {
        const TLinhaRelatorioAcesso &linha = linhas.at(i);
        // Compares with the neighbours: for modules A, A, B the headings open at rows 0 and 2 and
        // the rules close after rows 1 and 2. This needs the rows of a module to stand together.
        if (i == 0 || linhas.at(i - 1).Modulo != linha.Modulo)
            IniciarGrupoModulo(linha.Modulo, linha.DsModulo);
        AdicionarAcesso(linha, detalhado);
        if (i + 1 == linhas.size() || linhas.at(i + 1).Modulo != linha.Modulo)
            AdicionarRodapeGrupo();
    }
}

// ---- Accesses of a group

TQ_Rel_AcessoGrupo::TQ_Rel_AcessoGrupo(int codigoGrupo, const QString &nomeGrupo, bool detalhado,
                                       const QString &opcao)
{
    ExibirAssinatura = false;
    // Asks for existence first, so that a missing parameter leaves the block off whatever default
    // is given below.
    if (ParametroExiste(QStringLiteral("ASSACESS"), Info.Modulo, QString()))
        ExibirAssinatura =
            ParametroValor(QStringLiteral("ASSACESS"), Info.Modulo, QStringLiteral("N")).toString()
            == QLatin1String("S");
    ReportTitle = QStringLiteral("Usuários e Acessos de Grupo [%1]").arg(TextoOpcaoAcessos(opcao));
    AdicionarRotulos({{QStringLiteral("Código do Grupo:"), QString::number(codigoGrupo)},
                      {QStringLiteral("Grupo:"), nomeGrupo}},
                     6.5);

    // Added before any group is opened, so the members print without a module heading, also when
    // they run over several pages.
    for (const TMembroGrupo &membro : MembrosDoGrupo(codigoGrupo))
        AdicionarUsuario({QStringLiteral("Código:"), QString::number(membro.Codigo)},
                         {QStringLiteral("Usuário:"), membro.Usuario}, membro.NomeCompleto, membro.Status);

    // The previous row's module is enough here, as this report draws no closing rule and need not
    // look ahead.
    QString moduloAnt;
    for (const TLinhaRelatorioAcesso &linha : AcessosDoGrupo(codigoGrupo, opcao)) {
        if (linha.Modulo != moduloAnt)
            IniciarGrupoModulo(linha.Modulo, linha.DsModulo);
        moduloAnt = linha.Modulo;
        AdicionarAcesso(linha, detalhado);
    }
}

// ---- Users and accesses of a module

TQ_Rel_AcessoModulo::TQ_Rel_AcessoModulo(const QString &modulo, const QString &nomeModulo, bool detalhado,
                                         const QString &opcao, const TOpcoesStatus &status)
{
    ExibirAssinatura = true;
    ReportTitle = QStringLiteral("Usuários e Acessos de Grupo [%1]").arg(TextoOpcaoAcessos(opcao));
    AdicionarRotulos({{QStringLiteral("Módulo:"), QStringLiteral("%1 - %2").arg(modulo, nomeModulo)}}, 6.5);

    // Held in a local so that the reference to its rows below stays valid through the loop.
    const TAcessosModulo acessos = AcessosDoModulo(modulo, status, opcao);
    const QList<TLinhaRelatorioAcesso> &linhas = acessos.Linhas;
    for (int i = 0; i < linhas.size(); ++i) {
        const TLinhaRelatorioAcesso &linha = linhas.at(i);
        // Compares codes, since two users may share a name. All rows of a user must stand
        // together, as AcessosDoModulo delivers them.
        if (i == 0 || linhas.at(i - 1).IdUsuario != linha.IdUsuario) {
            // The set is filled only when the first-access option was chosen; otherwise the status
            // letter decides the text.
            const QString textoStatus = acessos.SemPrimeiroAcesso.contains(linha.IdUsuario)
                                            ? QStringLiteral("Sem Primeiro Acesso")
                                            : TextoStatusUsuario(linha.StUsuario);
            IniciarGrupoUsuario(linha.IdUsuario, {QStringLiteral("Usuário:"), linha.Usuario},
                                {QStringLiteral("Código:"), QString::number(linha.IdUsuario)}, linha.DsUsuario,
                                textoStatus);
        }
        AdicionarAcesso(linha, detalhado);
        if (i + 1 == linhas.size() || linhas.at(i + 1).IdUsuario != linha.IdUsuario)
            AdicionarRodapeGrupo();
    }
}

// ---- Users per access key

TrelAcessosUsuario::TrelAcessosUsuario(const QString &posicoes, const QString &modulo)
{
    ExibirAssinatura = false;
    ReportTitle = QStringLiteral("Usuários por Acesso - Módulo ") + modulo;

    // The list arrives sorted by position, without duplicates, so each caption opens its group
    // once. A position that nobody holds yields no row and no heading.
    const QList<TLinhaUsuarioPorAcesso> linhas = UsuariosPorAcesso(PosicoesDaLista(posicoes), modulo);
    for (int i = 0; i < linhas.size(); ++i) {
        const TLinhaUsuarioPorAcesso &linha = linhas.at(i);
        // Each position heads its users with its caption and the column
        // titles.
        const QString titulo = qrel_TituloAcesso(linha);
        if (i == 0 || qrel_TituloAcesso(linhas.at(i - 1)) != titulo)
            IniciarGrupo(titulo, qrel_AlturaTitulosChave + 1, [titulo](TPaginaRelatorio &pagina, const QRectF &area) {
                qrel_TitulosColunasChave(pagina, area.adjusted(0, 1, 0, 0), titulo);
            });
        // One band for each user and position: a user who holds two of the positions counts twice
        // in the summary.
        TFaixa faixa;
        faixa.Altura = qrel_AlturaLinha;
        faixa.LinhaAcesso = true;
        faixa.Desenho = [linha](TPaginaRelatorio &pagina, const QRectF &area) {
            const QFont fonte = FonteRelatorio(8.5);
            const double y = area.top();
            pagina.Texto(QRectF(2, y, 38, qrel_AlturaLinha), linha.Usuario, fonte);
            pagina.Texto(QRectF(42, y, 88, qrel_AlturaLinha), linha.NomeCompleto, fonte);
            pagina.Texto(QRectF(132, y, area.width() - 132, qrel_AlturaLinha), linha.Origem, fonte);
        };
        AdicionarFaixa(faixa);
    }
}
