/*
 * Reads and writes one user's shortcut rows through TConsulta on AliasPadrao, and works out button
 * places and captions on plain values without touching the database. When loading, the list from
 * LerAtalhosDesktop feeds PosicoesAoCarregar, whose automatic places depend on the order of that
 * list. A coordinate of 0 or less means "not placed yet", so the limits applied by PosicaoSoltura
 * also keep a dropped position recognisable as a stored one. The statements that change a row
 * share one key, bound by atd_VincularChave.
 */
#include "AtalhosDesktop.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "Excecoes.h"
#include "FuncoesArquivos.h"

#include <QStringList>

namespace {

// Descending order puts positive positions ahead of zeros, so shortcuts without a place come last
// and take the later automatic slots. The tag settles ties, which keeps the layout the same from
// one load to the next.
const QString atd_SQLDoDesktop = QStringLiteral(
    "select tag_acesso, ds_atalho, img, esquerda, topo"
    " from uve_usuario_desktop"
    " where modulo = :modulo"
    "   and id_usuario = :id_usuario"
    " order by esquerda desc, tag_acesso");

const QString atd_SQLPorTag = QStringLiteral(
    "select tag_acesso, ds_atalho, img, esquerda, topo"
    " from uve_usuario_desktop"
    " where modulo = :modulo"
    "   and id_usuario = :id_usuario"
    " order by tag_acesso");

const QString atd_SQLGravaPosicao = QStringLiteral(
    "update uve_usuario_desktop"
    "   set esquerda = :esquerda,"
    "       topo = :topo"
    " where modulo = :modulo"
    "   and id_usuario = :id_usuario"
    "   and tag_acesso = :tag_acesso");

const QString atd_SQLRenomeia = QStringLiteral(
    "update uve_usuario_desktop set ds_atalho = :ds_atalho"
    " where modulo = :modulo and id_usuario = :id_usuario and tag_acesso = :tag_acesso");

const QString atd_SQLImagem = QStringLiteral(
    "update uve_usuario_desktop set img = :img"
    " where modulo = :modulo and id_usuario = :id_usuario and tag_acesso = :tag_acesso");

const QString atd_SQLRemove = QStringLiteral(
    "delete from uve_usuario_desktop"
    " where modulo = :modulo and id_usuario = :id_usuario and tag_acesso = :tag_acesso");

// The names must match the placeholders of the four statements that change a row. Tags repeat
// between users and modules, so all three values are needed to reach a single shortcut.
void atd_VincularChave(TConsulta &consulta, const QString &modulo, int usuario, int tag)
{
    consulta.Vincular(QStringLiteral("modulo"), modulo);
    consulta.Vincular(QStringLiteral("id_usuario"), usuario);
    consulta.Vincular(QStringLiteral("tag_acesso"), tag);
}

// Runs an update of one shortcut; a shortcut that is gone is an error.
void atd_AtualizarUm(TConsulta &consulta)
{
    // Only EFormaResultado becomes the message about a missing shortcut; exceptions of other types
    // pass through unchanged.
    try {
        consulta.ExecutarUmaLinha();
    } catch (const EFormaResultado &) {
        throw EKoltErro(QStringLiteral("O atalho não existe mais."));
    }
}

} // namespace

bool ExisteTabelaAtalhos()
{
    return ExisteTabela(AliasPadrao, QStringLiteral("UVE_USUARIO_DESKTOP"));
}

QList<TAtalhoDesktop> LerAtalhosDesktop(const QString &modulo, int usuario, bool ordemDoDesktop)
{
    QList<TAtalhoDesktop> atalhos;
    // Tested before the select, so a database without the table gives an empty list instead of a
    // failed query.
    if (!ExisteTabelaAtalhos())
        return atalhos;
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(ordemDoDesktop ? atd_SQLDoDesktop : atd_SQLPorTag);
    consulta.Vincular(QStringLiteral("modulo"), modulo);
    consulta.Vincular(QStringLiteral("id_usuario"), usuario);
    consulta.Executar();
    while (consulta.Proximo()) {
        TAtalhoDesktop atalho;
        atalho.Tag = consulta.Valor(QStringLiteral("tag_acesso")).toInt();
        atalho.Descricao = consulta.Valor(QStringLiteral("ds_atalho")).toString();
        atalho.Imagem = consulta.Valor(QStringLiteral("img")).toString();
        atalho.Esquerda = consulta.Valor(QStringLiteral("esquerda")).toInt();
        atalho.Topo = consulta.Valor(QStringLiteral("topo")).toInt();
        atalhos.append(atalho);
    }
    return atalhos;
}

QList<QPoint> PosicoesAoCarregar(const QList<TAtalhoDesktop> &atalhos)
{
    using namespace AtalhosDesktop;
    QList<QPoint> posicoes;
    int esquerda = EsquerdaInicial;
    int topo = TopoInicial;
    int contador = 1;
    // A shortcut with a stored position still uses up its automatic slot, so the others do not
    // shift when one is moved. The seventh entry finds the counter at 7, above 6, and starts the
    // second column at left 145, top 70.
    for (const TAtalhoDesktop &atalho : atalhos) {
        if (contador > PorColunaAoCarregar) {
            contador = 1;
            topo = TopoInicial;
            esquerda += btnWidthInc;
        }
        // Left and top are decided separately: a row with left 300 and top 0 keeps 300 and takes
        // the automatic top.
        posicoes.append(QPoint(atalho.Esquerda > 0 ? atalho.Esquerda : esquerda,
                               atalho.Topo > 0 ? atalho.Topo : topo));
        ++contador;
        topo += btnHeightInc;
    }
    return posicoes;
}

QList<QPoint> PosicoesAlinhadas(int quantos, bool horizontal)
{
    using namespace AtalhosDesktop;
    QList<QPoint> posicoes;
    int esquerda = EsquerdaInicial;
    int topo = TopoInicial;
    int naFila = 0;
    for (int i = 0; i < quantos; ++i) {
        // The wrap happens before placing, so a full last row or column does not open an empty
        // one. Horizontally, the ninth button goes to left 15, top 165; vertically, the sixth goes
        // to left 145, top 70.
        if (naFila == (horizontal ? maxColuna : maxLinha)) {
            naFila = 0;
            if (horizontal) {
                topo += btnHeightInc;
                esquerda = EsquerdaInicial;
            } else {
                esquerda += btnWidthInc;
                topo = TopoInicial;
            }
        }
        posicoes.append(QPoint(esquerda, topo));
        ++naFila;
        if (horizontal)
            esquerda += btnWidthInc;
        else
            topo += btnHeightInc;
    }
    return posicoes;
}

// Each axis is limited on its own: a drop at (5, 300) becomes (20, 300). There is no limit to the
// right or below.
QPoint PosicaoSoltura(const QPoint &posicao)
{
    return QPoint(qMax(posicao.x(), AtalhosDesktop::EsquerdaMinima), qMax(posicao.y(), AtalhosDesktop::TopoMinimo));
}

QString GetCaption(const QString &texto)
{
    // Skipping empty parts collapses repeated blanks, and a blank text ends up as an empty
    // caption.
    const QStringList palavras = texto.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QStringList linhas;
    QString linha;
    for (const QString &palavra : palavras) {
        // The 1 counts the joining blank. "Cadastro de Clientes Ativos" breaks after "Cadastro
        // de", because 11 + 1 + 8 is 20, above 18; "Clientes Ativos" then fits with 15.
        if (linha.isEmpty())
            linha = palavra;
        else if (linha.size() + 1 + palavra.size() > AtalhosDesktop::maxSizeCaption) {
            linhas.append(linha);
            linha = palavra;
        } else
            linha += QLatin1Char(' ') + palavra;
    }
    if (!linha.isEmpty())
        linhas.append(linha);
    return linhas.join(QLatin1Char('\n'));
}

void GravarPosicaoAtalho(const QString &modulo, int usuario, int tag, const QPoint &posicao)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(atd_SQLGravaPosicao);
    consulta.Vincular(QStringLiteral("esquerda"), posicao.x());
    consulta.Vincular(QStringLiteral("topo"), posicao.y());
    atd_VincularChave(consulta, modulo, usuario, tag);
    // Run without atd_AtualizarUm, so a shortcut removed in the meantime does not raise the
    // message about a missing one.
    consulta.Executar();
}

void RenomearAtalho(const QString &modulo, int usuario, int tag, const QString &descricao)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(atd_SQLRenomeia);
    // Trimmed before cutting, so leading blanks do not use up the 30 characters.
    consulta.Vincular(QStringLiteral("ds_atalho"), descricao.trimmed().left(30));
    atd_VincularChave(consulta, modulo, usuario, tag);
    atd_AtualizarUm(consulta);
}

void DefinirImagemAtalho(const QString &modulo, int usuario, int tag, const QString &arquivo)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(atd_SQLImagem);
    consulta.Vincular(QStringLiteral("img"), arquivo.left(255));
    atd_VincularChave(consulta, modulo, usuario, tag);
    atd_AtualizarUm(consulta);
}

void RemoverAtalho(const QString &modulo, int usuario, int tag)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(atd_SQLRemove);
    atd_VincularChave(consulta, modulo, usuario, tag);
    consulta.Executar();
}

QByteArray LerImagemAtalho(const QString &arquivo)
{
    if (arquivo.isEmpty())
        return QByteArray();
    try {
        // A refused file counts as no picture, so one bad image does not stop the caller; only
        // EArquivoRecusado is absorbed here.
        return LerArquivoExterno(arquivo, TamanhoMaximoImagemAtalho, QStringLiteral("imagens de atalhos"));
    } catch (const EArquivoRecusado &) {
        return QByteArray();
    }
}
