/*
 * Turns the rights digits of one user or group in one module into an editable table, and writes
 * the changed ones back. Carregar pairs the module's catalogue lines with the digits and records
 * holder and module, which SalvarAcessos later uses to find the row. Each line holds its current
 * value beside the old one, and the difference between the two decides what is pending, stored and
 * audited. SalvarAcessos applies these differences to the row as locked at that moment, so digits
 * changed elsewhere meanwhile survive. The filter narrows the view by position or description.
 */
#include "DireitosGrade.h"

#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "ConfAcessos.h"
#include "CatalogoAcessos.h"
#include "Criptografia.h"

#include <QStringList>

namespace {

// These words are both what the cells show and what DigitoDoTexto accepts, and they also go into
// the audit text.
const QString dir_Sim = QStringLiteral("Sim");
const QString dir_Nao = QStringLiteral("Não");
const QString dir_Restringir = QStringLiteral("Restringir");

// The table of a holder's rights rows (a constant, never outside text).
QString dir_Tabela(TTitularDireitos titular)
{
    return titular == TTitularDireitos::Grupo ? QStringLiteral("uve_acessos_grupo")
                                              : QStringLiteral("uve_acessos_usuario");
}

// The name of the holder in the audit lines: the group's name or the
// user's login.
QString dir_NomeTitular(TTitularDireitos titular, int codigo)
{
    TConsulta c(AliasPadrao);
    c.Preparar(titular == TTitularDireitos::Grupo
                   ? QStringLiteral("select nome_grupo from uve_grupo_usuarios where codigo_grupo = :C")
                   : QStringLiteral("select nome from uve_usuarios where codigo_usuario = :C"));
    c.Vincular(QStringLiteral("C"), codigo);
    c.Executar();
    // A holder that no longer exists gives an empty name, so the audit line is still written, with
    // empty brackets.
    return c.Proximo() ? c.Valor(0).toString().trimmed() : QString();
}

// The two sentences take name and module in opposite order. The arg overload with several texts
// replaces all markers in one pass, so a "%1" inside a name or description stays as it is.
QString dir_TextoAuditoria(TTitularDireitos titular, const QString &nome, const QString &modulo,
                           const TLinhaDireito &linha)
{
    const QString posicao = QString::number(linha.IdAcesso);
    if (titular == TTitularDireitos::Grupo)
        return QStringLiteral("Alterou configuração de acessos do grupo [%1] para o módulo [%2], para [%3] do acesso [%4 - %5]")
            .arg(nome, modulo, linha.Acesso, posicao, linha.DsAcesso);
    return QStringLiteral("Alterou configuração de acessos do módulo [%1] do usuário [%2] (Usuários) para [%3] do acesso [%4 - %5]")
        .arg(modulo, nome, linha.Acesso, posicao, linha.DsAcesso);
}

} // namespace

// A character other than 0, 1 or 9 gives an empty text. DigitoDoTexto does not turn that text back
// into a digit, so such a line leaves the stored character alone until a valid value is chosen.
QString TextoDoDigito(QChar digito)
{
    if (digito == u'0')
        return dir_Nao;
    if (digito == u'1')
        return dir_Sim;
    if (digito == u'9')
        return dir_Restringir;
    return QString();
}

// Compares exactly, upper and lower case included. The null QChar means "not a valid value", and
// the editing methods use it as their check.
QChar DigitoDoTexto(const QString &texto)
{
    if (texto == dir_Nao)
        return u'0';
    if (texto == dir_Sim)
        return u'1';
    if (texto == dir_Restringir)
        return u'9';
    return QChar();
}

TModeloDireitos::TModeloDireitos(QObject *pai)
    : QAbstractTableModel(pai)
{
}

void TModeloDireitos::Carregar(TTitularDireitos titular, int codigo, const QString &modulo)
{
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral("select acessos from ") + dir_Tabela(titular) +
               QStringLiteral(" where codigo = :CODIGO and modulo = :MODULO"));
    c.Vincular(QStringLiteral("CODIGO"), codigo);
    c.Vincular(QStringLiteral("MODULO"), modulo);
    c.Executar();
    const bool temLinha = c.Proximo();
    const QString acessos = temLinha ? MontarLinhaAcessos(c.Valor(0).toString()) : QString();

    QStringList catalogo;
    ConfAcessos1().Exportar(catalogo, modulo);

    // The queries and the catalogue are done before the reset begins, so an exception from them
    // leaves the grid as it was.
    beginResetModel();
    FLinhas.clear();
    FTitular = titular;
    FCodigo = codigo;
    FModulo = modulo;
    FEmEdicao = false;
    if (temLinha) {
        for (const QString &linhaCatalogo : catalogo) {
            bool numero = false;
            const int posicao = linhaCatalogo.section(u';', 1, 1).trimmed().toInt(&numero);
            // Positions count from 1 and the string from 0: position 200 is read at index 199. A
            // catalogue line without a usable number is left out, since reading its digit would
            // run outside the string.
            if (!numero || posicao < 1 || posicao > TamanhoLinhaAcessos)
                continue;
            const QString valor = TextoDoDigito(acessos.at(posicao - 1));
            // Current and old value start equal, so a freshly loaded line does not count as
            // changed.
            FLinhas.append({posicao, DescricaoDaLinha(linhaCatalogo), ChaveDaLinha(linhaCatalogo), valor, valor});
        }
    }
    endResetModel();
}

void TModeloDireitos::Limpar()
{
    beginResetModel();
    FLinhas.clear();
    FEmEdicao = false;
    endResetModel();
}

int TModeloDireitos::LinhaDaPosicao(int posicao) const
{
    for (int i = 0; i < FLinhas.size(); ++i)
        if (FLinhas.at(i).IdAcesso == posicao)
            return i;
    return -1;
}

// Compares values rather than remembering edits: a line set from "Não" to "Sim" and back to "Não"
// is unchanged again.
bool TModeloDireitos::Alterado() const
{
    for (const TLinhaDireito &linha : FLinhas)
        if (linha.Acesso != linha.OldAcesso)
            return true;
    return false;
}

void TModeloDireitos::AtualizarAcessosLote(const QList<int> &posicoes, const QString &valor)
{
    // Checked before the loop, so an invalid value raises the exception with no line touched.
    if (DigitoDoTexto(valor).isNull())
        throw EErroFaixa(QStringLiteral("Valor de acesso inválido: ") + valor);
    for (const int posicao : posicoes) {
        const int i = LinhaDaPosicao(posicao);
        // Positions that have no line in the grid are skipped without an error.
        if (i < 0)
            continue;
        FLinhas[i].Acesso = valor;
        emit dataChanged(index(i, colAcesso), index(i, colAcesso));
    }
    if (!posicoes.isEmpty())
        emit AcessoAlterado();
}

// Lays the changed lines over the given string and keeps every other digit. With "01" stored and
// position 1 changed from "Não" to "Sim", the result is "11" followed by zeros.
QString TModeloDireitos::MontarLinhaAcessos(const QString &armazenada) const
{
    // Cutting and padding to the fixed length gives every position a character, so the assignment
    // below stays in range; missing positions count as not granted.
    QString acessos = armazenada.left(TamanhoLinhaAcessos).leftJustified(TamanhoLinhaAcessos, u'0');
    for (const TLinhaDireito &linha : FLinhas) {
        const QChar digito = DigitoDoTexto(linha.Acesso);
        if (linha.Acesso != linha.OldAcesso && !digito.isNull())
            acessos[linha.IdAcesso - 1] = digito;
    }
    return acessos;
}

void TModeloDireitos::SalvarAcessos(const TEscopoAcessos &escopo)
{
    if (!escopo.Alcanca(FModulo))
        throw EGerenciadorAcessos(QStringLiteral("Você não tem acesso de supervisão no módulo ") + FModulo + u'.');
    const QString tabela = dir_Tabela(FTitular);
    TTransacao transacao(AliasPadrao);

    // Lock the row as it is read, so that a change made meanwhile by
    // another administrator is kept, not overwritten.
    const std::optional<QVariantList> guardada =
        TravarLinha(AliasPadrao, tabela,
                    {QStringLiteral("codigo"), QStringLiteral("modulo"), QStringLiteral("acessos"),
                     QStringLiteral("bloqueado")},
                    {{QStringLiteral("codigo"), FCodigo}, {QStringLiteral("modulo"), FModulo}});
    if (!guardada)
        throw EGerenciadorAcessos(QStringLiteral("Os acessos deste módulo não estão mais cadastrados."));
    // The values for the integrity number come from the locked row, so it covers the row as it
    // stands in the table, including a bloqueado changed since loading.
    const QString codigo = QString::number(guardada->at(0).toInt());
    const QString modulo = guardada->at(1).toString();
    const QString bloqueado = guardada->at(3).toString();
    const QString acessos = MontarLinhaAcessos(guardada->at(2).toString());

    TConsulta grava(AliasPadrao);
    grava.Preparar(QStringLiteral("update ") + tabela +
                   QStringLiteral(" set acessos = :ACESSOS, crc = :CRC where codigo = :CODIGO and modulo = :MODULO"));
    grava.Vincular(QStringLiteral("ACESSOS"), acessos);
    // The order of the list is part of the result, because GerarCRC weights each value by its
    // index, 0 to 3. Digits and CRC go in one update, since new digits with the old number would
    // fail ChecarCRC. The salt is random, so the number can differ even when no digit changed.
    grava.Vincular(QStringLiteral("CRC"), GerarCRC({codigo, modulo, acessos, bloqueado}));
    grava.Vincular(QStringLiteral("CODIGO"), FCodigo);
    grava.Vincular(QStringLiteral("MODULO"), FModulo);
    grava.Executar();

    const QString nome = dir_NomeTitular(FTitular, FCodigo);
    TAuditoria auditoria;
    // Must run before the old values are levelled below, as the difference is what selects the
    // lines to audit.
    for (const TLinhaDireito &linha : FLinhas)
        if (linha.Acesso != linha.OldAcesso)
            auditoria.Auditar(dir_TextoAuditoria(FTitular, nome, modulo, linha));
    transacao.Confirmar();

    // Done only after the commit: if anything above throws, the lines still count as changed and
    // can be saved again.
    for (TLinhaDireito &linha : FLinhas)
        linha.OldAcesso = linha.Acesso;
}

int TModeloDireitos::rowCount(const QModelIndex &pai) const
{
    // A table has no child rows, so a valid parent gets 0, as Qt's views expect.
    return pai.isValid() ? 0 : FLinhas.size();
}

int TModeloDireitos::columnCount(const QModelIndex &pai) const
{
    return pai.isValid() ? 0 : QtdColunas;
}

QVariant TModeloDireitos::data(const QModelIndex &indice, int papel) const
{
    if (!indice.isValid() || indice.row() >= FLinhas.size())
        return QVariant();
    const TLinhaDireito &linha = FLinhas.at(indice.row());
    if (papel == Qt::DisplayRole || papel == Qt::EditRole) {
        switch (indice.column()) {
        case colCodigo: return linha.IdAcesso;
        case colDescricao: return linha.DsAcesso;
        case colAcesso: return linha.Acesso;
        default: return QVariant();
        }
    }
    if (papel == Qt::ToolTipRole && indice.column() == colDescricao)
        return linha.ChaveAcesso;
    return QVariant();
}

bool TModeloDireitos::setData(const QModelIndex &indice, const QVariant &valor, int papel)
{
    if (papel != Qt::EditRole || !indice.isValid() || indice.column() != colAcesso || !FEmEdicao)
        return false;
    const QString texto = valor.toString();
    if (DigitoDoTexto(texto).isNull())
        return false;
    // Choosing the value already shown is accepted but sends no signal, so it does not announce a
    // change.
    if (FLinhas[indice.row()].Acesso == texto)
        return true;
    FLinhas[indice.row()].Acesso = texto;
    emit dataChanged(indice, indice);
    emit AcessoAlterado();
    return true;
}

Qt::ItemFlags TModeloDireitos::flags(const QModelIndex &indice) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(indice);
    if (indice.isValid() && indice.column() == colAcesso && FEmEdicao)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant TModeloDireitos::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    if (orientacao != Qt::Horizontal || papel != Qt::DisplayRole)
        return QVariant();
    switch (secao) {
    case colCodigo: return QStringLiteral("Código");
    case colDescricao: return QStringLiteral("Descrição");
    case colAcesso: return QStringLiteral("Acesso");
    default: return QVariant();
    }
}

TFiltroDireitos::TFiltroDireitos(QObject *pai)
    : QSortFilterProxyModel(pai)
{
}

void TFiltroDireitos::DefinirPesquisa(const QString &texto)
{
    FPesquisa = texto.trimmed();
    invalidateFilter();
}

bool TFiltroDireitos::filterAcceptsRow(int linha, const QModelIndex &pai) const
{
    if (FPesquisa.isEmpty())
        return true;
    bool numero = false;
    const int posicao = FPesquisa.toInt(&numero);
    // A search that reads as a whole number matches the position exactly: "20" finds position 20,
    // not 200, and descriptions containing "20" are not searched.
    if (numero)
        return sourceModel()->index(linha, TModeloDireitos::colCodigo, pai).data().toInt() == posicao;
    return sourceModel()->index(linha, TModeloDireitos::colDescricao, pai).data().toString().contains(
        FPesquisa, Qt::CaseInsensitive);
}

#include "moc_DireitosGrade.cpp"
