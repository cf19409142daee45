/*
 * Keeps a search filter as a flat, ordered list of rows (conditions and parentheses) and shows it
 * to views as a tree in which each group's rows hang from its "(" row. The list order is the
 * meaning of the filter; parents are derived from the parentheses by RecalcularGrupos, and the SQL
 * and display texts from the rows by Reconstruir, so a change to the list runs the first before
 * the second inside a model reset. Changes to a single row only need Reconstruir. A row stores
 * texts, not its operator or typed value, and both are worked out again from the shown texts when
 * it is edited or loaded. The packet written by ParaXML is read back by CarregarXML, which
 * rebuilds its rows from the field declarations.
 */
#include "FiltroAtual.h"

#include "Excecoes.h"
#include "PacoteDados.h"

#include <QDate>

#include <algorithm>

namespace {

QString fatu_Modificado()
{
    return QStringLiteral("Dados do Filtro Modificados.");
}

// The columns of the condition-row packet, in the table's order.
QList<TCampoPacote> fatu_CamposPacote()
{
    using T = TCampoPacote::TTipo;
    // The names must stay equal to the keys ParaXML fills in and LinhaCarregada looks up; a name
    // changed in one place only would lose that column's value.
    return {{QStringLiteral("RecId"), T::Inteiro, 0, true},
            {QStringLiteral("DESCRICAO_CAMPO"), T::Texto, 250, false},
            {QStringLiteral("CONDICAO_APRESENTACAO"), T::Texto, 100, false},
            {QStringLiteral("CONEXAO_APRESENTACAO"), T::Texto, 2, false},
            {QStringLiteral("TIPO_CAMPO"), T::Texto, 1, false},
            {QStringLiteral("ID_REGISTRO"), T::Inteiro, 0, false},
            {QStringLiteral("ID_REGISTRO_PAI"), T::Inteiro, 0, false},
            {QStringLiteral("CONEXAO_SQL"), T::Texto, 3, false},
            {QStringLiteral("LINHA_SQL"), T::Memo, 0, false},
            {QStringLiteral("VALOR_APRESENTACAO"), T::Texto, 250, false},
            {QStringLiteral("TABELA"), T::Inteiro, 0, false},
            {QStringLiteral("CAMPO_SQL"), T::Memo, 0, false},
            {QStringLiteral("VALOR_SQL"), T::Memo, 0, false},
            {QStringLiteral("CONDICAO_SQL"), T::Texto, 100, false},
            {QStringLiteral("ID_CAMPO"), T::Inteiro, 0, false}};
}

int fatu_Inteiro(const QHash<QString, QString> &valores, const QString &nome)
{
    // A column absent from the row gives an empty text, which toInt refuses just like letters or a
    // number too large for an int, so each of these ends in the same "modified" error instead of a
    // silent 0.
    bool ok = false;
    const int numero = valores.value(nome).trimmed().toInt(&ok);
    if (!ok)
        throw EErroConversao(fatu_Modificado());
    return numero;
}

TLinhaFiltro fatu_Parenteses(bool abre)
{
    // The id -1 or -2 is also how LinhaCarregada recognises a parenthesis in a packet, and the
    // closing LinhaSQL must stay exactly ")", without spaces, because Reconstruir compares against
    // it to leave out the connection.
    TLinhaFiltro linha;
    linha.DescricaoCampo = abre ? QStringLiteral("(") : QStringLiteral(")");
    linha.TipoCampo = linha.DescricaoCampo;
    linha.CampoSQL = abre ? QStringLiteral(" (") : QStringLiteral(")");
    linha.LinhaSQL = abre ? QStringLiteral(" ( ") : QStringLiteral(")");
    linha.IdCampo = abre ? -1 : -2;
    return linha;
}

void fatu_DefinirConexao(TLinhaFiltro &linha, bool ou)
{
    // Both forms are set together: Reconstruir puts the first in the display text and the second
    // in the SQL, and an empty ConexaoSQL is what marks a row as having nothing to edit in that
    // column.
    linha.ConexaoApresentacao = ou ? QStringLiteral("OU") : QStringLiteral("E");
    linha.ConexaoSQL = ou ? QStringLiteral("OR") : QStringLiteral("AND");
}

} // namespace

TFiltroAtual::TFiltroAtual(const TConstrutorDeFiltro &construtor, QObject *dono)
    : QAbstractItemModel(dono), FDeclaracoes(construtor)
{
}

const TLinhaFiltro *TFiltroAtual::Linha(int idRegistro) const
{
    // The pointer goes into FLinhas itself, so it holds only until the list next changes; callers
    // that edit must keep the id instead.
    const int indice = IndiceLinha(idRegistro);
    return indice < 0 ? nullptr : &FLinhas[indice];
}

int TFiltroAtual::IndiceLinha(int idRegistro) const
{
    // Rows are found by id, not by place, since removals leave gaps: after removing row 2 of 1, 2,
    // 3, id 3 stands at place 1.
    for (int i = 0; i < FLinhas.size(); ++i) {
        if (FLinhas[i].IdRegistro == idRegistro)
            return i;
    }
    return -1;
}

QList<int> TFiltroAtual::Filhos(int idPai) const
{
    // Direct children only, in list order; 0 asks for the rows outside any group. A row's place in
    // this result is its row number in the tree, so index and IndiceDe both depend on this order.
    QList<int> ids;
    for (const TLinhaFiltro &linha : FLinhas) {
        if (linha.IdRegistroPai == idPai)
            ids.append(linha.IdRegistro);
    }
    return ids;
}

// ---- Building

// A condition or "(" is joined to what stands before it, unless it is the
// first of the filter or of its group.
bool TFiltroAtual::PrecisaConexao() const
{
    // After a ")" the answer is also yes: in "( A ) B", B has to be joined to the closed group.
    return !FLinhas.isEmpty() && !FLinhas.last().Abre();
}

void TFiltroAtual::AplicarPeca(TLinhaFiltro &linha, const TPecaFiltro &peca) const
{
    // Field, ids and connection are left as they are, so the same copy serves a new row, an edited
    // one and a loaded one.
    linha.CondicaoApresentacao = peca.CondicaoApresentacao;
    linha.CondicaoSQL = peca.CondicaoSQL;
    linha.CampoSQL = peca.CampoSQL;
    linha.ValorSQL = peca.ValorSQL;
    linha.ValorApresentacao = peca.ValorApresentacao;
    linha.LinhaSQL = peca.LinhaSQL;
    linha.Tabela = peca.Tabela;
    linha.FlagDic = peca.FlagDic;
}

void TFiltroAtual::AdicionarCondicao(int idCampo, int operador, const TValorFiltro &valor, bool ou)
{
    const TCampoFiltro campo = FDeclaracoes.Construtor().GetCampo(idCampo);
    // A field numbered 0 is treated as not found.
    if (campo.Numero == 0)
        throw EErroConversao(QStringLiteral("Campo inválido para o filtro."));
    // Made before any member changes, so if Montar throws, the filter stays as it was.
    const TPecaFiltro peca = FDeclaracoes.Montar(campo, operador, valor);
    TLinhaFiltro linha;
    linha.DescricaoCampo = campo.DescricaoCampo;
    linha.TipoCampo = QString(campo.Tipo);
    linha.IdCampo = campo.Numero;
    AplicarPeca(linha, peca);
    // Asked before Acrescentar, because PrecisaConexao looks at the last row, which would by then
    // be this one. The connection also has to enter FLinhaSTR ahead of the piece, giving "A OR B".
    if (PrecisaConexao()) {
        fatu_DefinirConexao(linha, ou);
        FLinhaSTR += ou ? QStringLiteral(" OR ") : QStringLiteral(" AND ");
    }
    FLinhaSTR += peca.LinhaSTR;
    // Records the kind of row just added: "." for a condition, "(" or ")" for a parenthesis.
    // CarregarXML sets the same marks from the last row it loaded.
    FUltimaExp = QStringLiteral(".");
    Acrescentar(linha);
}

void TFiltroAtual::AbrirParenteses(bool ou)
{
    TLinhaFiltro linha = fatu_Parenteses(true);
    if (PrecisaConexao()) {
        fatu_DefinirConexao(linha, ou);
        FLinhaSTR += ou ? QStringLiteral(" OR ") : QStringLiteral(" AND ");
    }
    FLinhaSTR += QStringLiteral(" (");
    FUltimaExp = QStringLiteral("(");
    Acrescentar(linha);
}

void TFiltroAtual::FecharParenteses()
{
    // When the group cannot be closed the request is ignored without an error. A ")" never takes a
    // connection, so none is asked for here.
    if (!PodeFechar())
        return;
    FLinhaSTR += QStringLiteral(" )");
    FUltimaExp = QStringLiteral(")");
    Acrescentar(fatu_Parenteses(false));
}

void TFiltroAtual::Acrescentar(TLinhaFiltro linha)
{
    int maior = 0;
    for (const TLinhaFiltro &existente : FLinhas)
        maior = std::max(maior, existente.IdRegistro);
    // One above the highest id, not the row count: with ids 1 and 4 left after removals the next
    // is 5. This keeps ids unique and rising along the list, which CarregarXML relies on when it
    // restores the order by sorting on them.
    linha.IdRegistro = maior + 1;
    // A full reset, not a row insertion, because regrouping can change parents and connections;
    // indexes taken by a view before this call are no longer valid.
    beginResetModel();
    FLinhas.append(linha);
    RecalcularGrupos();
    Reconstruir();
    endResetModel();
}

void TFiltroAtual::Remover(int idRegistro)
{
    if (IndiceLinha(idRegistro) < 0)
        return;
    // The list grows while it is walked, so children of children are reached too. Removing a "("
    // takes its whole group, including the matching ")", which is a child of the group it closes.
    // Removing only the ")" of "( A ) B" keeps the rest, and regrouping then puts B inside the
    // still open group.
    QList<int> remover{idRegistro};
    for (int i = 0; i < remover.size(); ++i)
        remover += Filhos(remover[i]);
    beginResetModel();
    FLinhas.erase(std::remove_if(FLinhas.begin(), FLinhas.end(),
                                 [&](const TLinhaFiltro &linha) { return remover.contains(linha.IdRegistro); }),
                  FLinhas.end());
    RecalcularGrupos();
    Reconstruir();
    endResetModel();
}

void TFiltroAtual::Limpar()
{
    beginResetModel();
    FLinhas.clear();
    FGruposAbertos.clear();
    FLinhaSTR.clear();
    FUltimaExp.clear();
    // With no rows left this empties the SQL and display texts as well.
    Reconstruir();
    endResetModel();
}

// Each row belongs to the innermost group open before it (a ")" row to the
// group it closes); the first row of the filter or of a group is joined to
// nothing.
void TFiltroAtual::RecalcularGrupos()
{
    // Used as a stack of the ids of open "(" rows. For "( A ( B ) ) C" with ids 1 to 7, the
    // parents come out as 0, 1, 1, 3, 3, 1, 0. What remains at the end are the groups not yet
    // closed.
    FGruposAbertos.clear();
    for (int i = 0; i < FLinhas.size(); ++i) {
        TLinhaFiltro &linha = FLinhas[i];
        // Set before the stack changes below; otherwise a "(" would become its own parent and a
        // ")" would fall outside the group it closes.
        linha.IdRegistroPai = FGruposAbertos.isEmpty() ? 0 : FGruposAbertos.last();
        // Needed after a removal: taking A out of "A AND B" leaves B first, and its AND would
        // otherwise open the SQL. Connections are only cleared here, never created.
        if (i == 0 || FLinhas[i - 1].Abre()) {
            linha.ConexaoApresentacao.clear();
            linha.ConexaoSQL.clear();
        }
        if (linha.Abre())
            FGruposAbertos.append(linha.IdRegistro);
        else if (linha.Fecha() && !FGruposAbertos.isEmpty())
            FGruposAbertos.removeLast();
    }
}

void TFiltroAtual::Reconstruir()
{
    QStringList apresentacao;
    FLinhaSQL.clear();
    for (const TLinhaFiltro &linha : FLinhas) {
        QStringList partes;
        if (!linha.ConexaoApresentacao.isEmpty())
            partes.append(linha.ConexaoApresentacao);
        // Description and value are quoted even when empty, so a "(" row reads '(' '' and a
        // condition reads like 'Field' condition 'value', preceded by E or OU when it is joined.
        partes.append(u'\'' + linha.DescricaoCampo + u'\'');
        if (!linha.CondicaoApresentacao.isEmpty())
            partes.append(linha.CondicaoApresentacao);
        partes.append(u'\'' + linha.ValorApresentacao + u'\'');
        apresentacao.append(partes.join(u' '));

        // A ")" and the first row get no connection. The first row inside a group passes this test
        // too, but its ConexaoSQL is empty, so it adds just a space: the rows "(", A, OR B and ")"
        // give ( A OR B ) apart from extra blanks.
        if (!FLinhaSQL.isEmpty() && linha.LinhaSQL != QStringLiteral(")"))
            FLinhaSQL += u' ' + linha.ConexaoSQL;
        FLinhaSQL += u' ' + linha.LinhaSQL;
    }
    FApresentacao = apresentacao.join(u' ');
}

// ---- Editing

QList<TOperadorFiltro> TFiltroAtual::Operadores(const TLinhaFiltro &linha) const
{
    if (linha.Parenteses())
        return {};
    // The place in this list is the operator number that Operador returns and that Montar and the
    // edit methods receive.
    return FDeclaracoes.Operadores(FDeclaracoes.Construtor().GetCampo(linha.IdCampo));
}

int TFiltroAtual::Operador(const TLinhaFiltro &linha) const
{
    // The row does not keep its operator number, so it is found by comparing the shown condition
    // with the labels, ignoring case; the first match wins, and a field's labels therefore have to
    // differ. Parentheses have no operators and give -1.
    const QList<TOperadorFiltro> operadores = Operadores(linha);
    for (int i = 0; i < operadores.size(); ++i) {
        if (operadores[i].Legenda.compare(linha.CondicaoApresentacao, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

TValorFiltro TFiltroAtual::Valor(const TLinhaFiltro &linha) const
{
    // The typed value is not stored either: it is read back from the shown text, whose meaning
    // depends on the field and the current operator.
    return FDeclaracoes.ValorDaPeca(FDeclaracoes.Construtor().GetCampo(linha.IdCampo), Operador(linha),
                                    linha.ValorApresentacao);
}

void TFiltroAtual::EditarConexao(int idRegistro, bool ou)
{
    const int indice = IndiceLinha(idRegistro);
    // A row without a connection is the first of the filter or of its group; giving it one would
    // put AND or OR right at the start or after "(".
    if (indice < 0 || FLinhas[indice].ConexaoSQL.isEmpty())
        return;
    beginResetModel();
    fatu_DefinirConexao(FLinhas[indice], ou);
    Reconstruir();
    endResetModel();
}

void TFiltroAtual::EditarCondicao(int idRegistro, int operador)
{
    const int indice = IndiceLinha(idRegistro);
    if (indice < 0 || FLinhas[indice].Parenteses())
        return;
    // Work goes on in a copy that replaces the row only after Montar has succeeded, so an
    // exception leaves both the list and the model untouched.
    TLinhaFiltro linha = FLinhas[indice];
    const TCampoFiltro campo = FDeclaracoes.Construtor().GetCampo(linha.IdCampo);
    const TTipoValorFiltro tipo = FDeclaracoes.TipoValor(campo);
    // The old operator and value have to be read before AplicarPeca overwrites the shown texts
    // they are derived from.
    const int anterior = Operador(linha);
    TValorFiltro valor = Valor(linha);
    // A single value becomes a one-item list and back.
    if (OperadorLista(tipo, operador) && !OperadorLista(tipo, anterior)) {
        // The value is passed between double quotes as a single item; a number is first turned
        // into text, so 12 goes in as "12".
        const QString item = tipo == TTipoValorFiltro::Numero ? NumeroSQL(valor.Numero) : valor.Texto;
        valor.Lista = ItensDaLista(QLatin1Char('"') + item + QLatin1Char('"'), tipo == TTipoValorFiltro::Numero);
    } else if (!OperadorLista(tipo, operador) && OperadorLista(tipo, anterior)) {
        // Only the first item survives: 3, 5, 8 becomes 3. An empty list gives an empty text and
        // 0, and an item that is not a number also gives 0.
        valor.Texto = valor.Lista.value(0);
        valor.Numero = valor.Lista.value(0).toDouble();
    }
    // If the old condition yielded no valid date, today's is used, so the new condition has a date
    // to be built from.
    if (tipo == TTipoValorFiltro::Data && !valor.Data.isValid())
        valor.Data = QDate::currentDate();
    AplicarPeca(linha, FDeclaracoes.Montar(campo, operador, valor));
    beginResetModel();
    FLinhas[indice] = linha;
    Reconstruir();
    endResetModel();
}

void TFiltroAtual::EditarValor(int idRegistro, const TValorFiltro &valor)
{
    const int indice = IndiceLinha(idRegistro);
    if (indice < 0 || FLinhas[indice].Parenteses())
        return;
    TLinhaFiltro linha = FLinhas[indice];
    // The operator is taken from the row as it stands, so only the value changes; as in
    // EditarCondicao, the piece is built before the reset begins.
    AplicarPeca(linha, FDeclaracoes.Montar(FDeclaracoes.Construtor().GetCampo(linha.IdCampo), Operador(linha), valor));
    beginResetModel();
    FLinhas[indice] = linha;
    Reconstruir();
    endResetModel();
}

// ---- Checking

QStringList TFiltroAtual::Conferir() const
{
    // An empty result means no objection was found. Nothing is changed, and a filter still being
    // built may be checked at any time.
    QStringList motivos;
    int abertos = 0;
    int fechados = 0;
    bool vazio = false;
    bool ordem = false;
    for (int i = 0; i < FLinhas.size(); ++i) {
        const TLinhaFiltro &linha = FLinhas[i];
        if (linha.Abre())
            ++abertos;
        if (!linha.Fecha())
            continue;
        ++fechados;
        // Only a ")" directly after its "(" counts as empty. The flag keeps the message from
        // repeating when there are several such pairs.
        if (i > 0 && FLinhas[i - 1].Abre() && !vazio) {
            motivos.append(QStringLiteral("Existe(m) parênteses vazio(s)(Sem Conteúdo) dentro do filtro criado"));
            vazio = true;
        }
        // Compares the counts so far, not the totals, so ") (" is caught at its first row although
        // it ends with one of each. A lone ")" gets this message and the one on totals below.
        if (fechados > abertos && !ordem) {
            motivos.append(QStringLiteral("Ordem dos parênteses incorreta, existe(s) fechamento(s) de parênteses sem "
                                          "abertura"));
            ordem = true;
        }
    }
    if (abertos > fechados)
        motivos.append(QStringLiteral("Existe(m) parênteses aberto(s) que não foi(am) fechado(s)"));
    else if (fechados > abertos)
        motivos.append(QStringLiteral("Existe(m) parênteses fechado(s) que não foi(am) aberto(s)"));
    return motivos;
}

// ---- The packet

QString TFiltroAtual::ParaXML() const
{
    TPacoteDados pacote;
    pacote.Campos = fatu_CamposPacote();
    for (const TLinhaFiltro &linha : FLinhas) {
        // The parent id is written but not read back, since loading derives it from the
        // parentheses again. FlagDic is left out because Montar supplies it again.
        pacote.Linhas.append({{QStringLiteral("DESCRICAO_CAMPO"), linha.DescricaoCampo},
                              {QStringLiteral("CONDICAO_APRESENTACAO"), linha.CondicaoApresentacao},
                              {QStringLiteral("CONEXAO_APRESENTACAO"), linha.ConexaoApresentacao},
                              {QStringLiteral("TIPO_CAMPO"), linha.TipoCampo},
                              {QStringLiteral("ID_REGISTRO"), QString::number(linha.IdRegistro)},
                              {QStringLiteral("ID_REGISTRO_PAI"), QString::number(linha.IdRegistroPai)},
                              {QStringLiteral("CONEXAO_SQL"), linha.ConexaoSQL},
                              {QStringLiteral("LINHA_SQL"), linha.LinhaSQL},
                              {QStringLiteral("VALOR_APRESENTACAO"), linha.ValorApresentacao},
                              {QStringLiteral("TABELA"), QString::number(linha.Tabela)},
                              {QStringLiteral("CAMPO_SQL"), linha.CampoSQL},
                              {QStringLiteral("VALOR_SQL"), linha.ValorSQL},
                              {QStringLiteral("CONDICAO_SQL"), linha.CondicaoSQL},
                              {QStringLiteral("ID_CAMPO"), QString::number(linha.IdCampo)}});
    }
    return pacote.Escrever();
}

// One row of a packet, rebuilt from the declarations; the stored pieces are
// not taken.
TLinhaFiltro TFiltroAtual::LinhaCarregada(const QHash<QString, QString> &valores) const
{
    const int idCampo = fatu_Inteiro(valores, QStringLiteral("ID_CAMPO"));
    const QString descricao = valores.value(QStringLiteral("DESCRICAO_CAMPO"));
    TLinhaFiltro linha;
    if (idCampo == -1 || idCampo == -2) {
        // Rebuilt from the fixed texts; the stored description only has to agree with the id, so
        // -1 paired with ")" is refused.
        linha = fatu_Parenteses(idCampo == -1);
        if (descricao != linha.DescricaoCampo)
            throw EErroConversao(fatu_Modificado());
    } else {
        const TCampoFiltro campo = FDeclaracoes.Construtor().GetCampo(idCampo);
        // The field must still be declared under the same number, description and type letter; a
        // packet saved before one of these changed is refused as modified.
        if (campo.Numero == 0 || campo.DescricaoCampo != descricao
            || valores.value(QStringLiteral("TIPO_CAMPO")) != QString(campo.Tipo))
            throw EErroConversao(fatu_Modificado());
        linha.DescricaoCampo = campo.DescricaoCampo;
        linha.TipoCampo = QString(campo.Tipo);
        linha.IdCampo = campo.Numero;
        linha.CondicaoApresentacao = valores.value(QStringLiteral("CONDICAO_APRESENTACAO"));
        // Operador searches by IdCampo and CondicaoApresentacao, so both must be filled in by now.
        // A condition the field does not offer gives -1 and refuses the row.
        const int operador = Operador(linha);
        if (operador < 0)
            throw EErroConversao(fatu_Modificado());
        const TValorFiltro valor
            = FDeclaracoes.ValorDaPeca(campo, operador, valores.value(QStringLiteral("VALOR_APRESENTACAO")));
        AplicarPeca(linha, FDeclaracoes.Montar(campo, operador, valor));
    }
    linha.IdRegistro = fatu_Inteiro(valores, QStringLiteral("ID_REGISTRO"));
    // The display form is derived from this column, and CONEXAO_APRESENTACAO is not consulted, so
    // the two forms cannot disagree. Empty is accepted, as for the first row of a group; any other
    // word is refused.
    const QString conexao = valores.value(QStringLiteral("CONEXAO_SQL")).trimmed().toUpper();
    if (conexao == QStringLiteral("AND") || conexao == QStringLiteral("OR"))
        fatu_DefinirConexao(linha, conexao == QStringLiteral("OR"));
    else if (!conexao.isEmpty())
        throw EErroConversao(fatu_Modificado());
    return linha;
}

void TFiltroAtual::CarregarXML(const QString &xml, bool semLinhasRecusa)
{
    // Rows are gathered and checked here first; the current filter is replaced only after every
    // check has passed, so a refused packet leaves it intact.
    QList<TLinhaFiltro> linhas;
    try {
        const TPacoteDados pacote = TPacoteDados::Ler(xml);
        for (const QHash<QString, QString> &valores : pacote.Linhas)
            linhas.append(LinhaCarregada(valores));
    } catch (const EKoltErro &) {
        throw EErroConversao(fatu_Modificado());
    }
    // A packet without rows is refused only when the caller asks for that; otherwise it leaves an
    // empty filter.
    if (linhas.isEmpty() && semLinhasRecusa)
        throw EErroConversao(fatu_Modificado());
    // The ids carry the order of the rows, whatever order the packet lists them in.
    std::sort(linhas.begin(), linhas.end(),
              [](const TLinhaFiltro &a, const TLinhaFiltro &b) { return a.IdRegistro < b.IdRegistro; });
    // After sorting, equal ids are neighbours. They must be refused because the tree and the edit
    // methods find a row by its id alone.
    for (int i = 1; i < linhas.size(); ++i) {
        if (linhas[i].IdRegistro == linhas[i - 1].IdRegistro)
            throw EErroConversao(fatu_Modificado());
    }
    beginResetModel();
    FLinhas = linhas;
    // Also drops a connection stored on the first row of the filter or of a group.
    RecalcularGrupos();
    Reconstruir();
    endResetModel();
    if (FLinhas.isEmpty())
        FUltimaExp.clear();
    else
        FUltimaExp = FLinhas.last().Abre() ? QStringLiteral("(")
                   : FLinhas.last().Fecha() ? QStringLiteral(")")
                                            : QStringLiteral(".");
}

// ---- The tree

int TFiltroAtual::IdRegistroDe(const QModelIndex &indice) const
{
    // Each index carries the row's id. An invalid index gives 0, the parent id of rows outside any
    // group, so the same code serves the top level.
    return indice.isValid() ? int(indice.internalId()) : 0;
}

QModelIndex TFiltroAtual::IndiceDe(int idRegistro, int coluna) const
{
    const TLinhaFiltro *linha = Linha(idRegistro);
    if (!linha)
        return {};
    // The place among siblings, not in FLinhas: in "( A B ) C", C is at place 4 of the list but is
    // row 1 of the top level, after the "(".
    const int posicao = int(Filhos(linha->IdRegistroPai).indexOf(idRegistro));
    return createIndex(posicao, coluna, quintptr(idRegistro));
}

QModelIndex TFiltroAtual::index(int linha, int coluna, const QModelIndex &pai) const
{
    const QList<int> filhos = Filhos(IdRegistroDe(pai));
    if (linha < 0 || linha >= filhos.size() || coluna < 0 || coluna >= colTotal)
        return {};
    return createIndex(linha, coluna, quintptr(filhos[linha]));
}

QModelIndex TFiltroAtual::parent(const QModelIndex &indice) const
{
    const TLinhaFiltro *linha = Linha(IdRegistroDe(indice));
    if (!linha || linha->IdRegistroPai == 0)
        return {};
    // Column 0 because rowCount gives children to that column only; the parent must be the same
    // index under which the views reach the row.
    return IndiceDe(linha->IdRegistroPai, 0);
}

int TFiltroAtual::rowCount(const QModelIndex &pai) const
{
    if (pai.isValid() && pai.column() != 0)
        return 0;
    return int(Filhos(IdRegistroDe(pai)).size());
}

int TFiltroAtual::columnCount(const QModelIndex &) const
{
    return colTotal;
}

QVariant TFiltroAtual::data(const QModelIndex &indice, int papel) const
{
    const TLinhaFiltro *linha = Linha(IdRegistroDe(indice));
    if (!linha)
        return {};
    // The box is never shown ticked: ticking it is the command to remove the row, which setData
    // carries out.
    if (papel == Qt::CheckStateRole && indice.column() == colRemover)
        return Qt::Unchecked;
    if (papel != Qt::DisplayRole && papel != Qt::EditRole)
        return {};
    switch (indice.column()) {
    case colConexao:
        return linha->ConexaoApresentacao;
    case colCampo:
        return linha->DescricaoCampo;
    case colCondicao:
        return linha->CondicaoApresentacao;
    case colValor:
        return linha->ValorApresentacao;
    default:
        return {};
    }
}

QVariant TFiltroAtual::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    if (orientacao != Qt::Horizontal || papel != Qt::DisplayRole)
        return {};
    switch (secao) {
    case colConexao:
        return QStringLiteral("Conexão");
    case colCampo:
        return QStringLiteral("Campo");
    case colCondicao:
        return QStringLiteral("Condição");
    case colValor:
        return QStringLiteral("Valor");
    default:
        return QString();
    }
}

Qt::ItemFlags TFiltroAtual::flags(const QModelIndex &indice) const
{
    const TLinhaFiltro *linha = Linha(IdRegistroDe(indice));
    if (!linha)
        return Qt::NoItemFlags;
    Qt::ItemFlags resultado = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    bool editavel = false;
    switch (indice.column()) {
    case colRemover:
        return resultado | Qt::ItemIsUserCheckable;
    case colConexao:
        // Closed for the first row of the filter or of a group, the same rule EditarConexao
        // applies.
        editavel = !linha->ConexaoSQL.isEmpty();
        break;
    case colCondicao:
        editavel = !linha->Parenteses();
        break;
    case colValor: {
        const TCampoFiltro campo = FDeclaracoes.Construtor().GetCampo(linha->IdCampo);
        // Besides parentheses, conditions whose operator OperadorVazio accepts offer no value to
        // edit.
        editavel = !linha->Parenteses() && !OperadorVazio(FDeclaracoes.TipoValor(campo), Operador(*linha));
        break;
    }
    default:
        break;
    }
    return editavel ? resultado | Qt::ItemIsEditable : resultado;
}

// The tree's edits. The value of the value column is what its editor gives:
// a text (typed text, shown value of a value table or lookup, "Sim"/"Não"),
// a number, a date, or a list of items.
bool TFiltroAtual::setData(const QModelIndex &indice, const QVariant &valor, int papel)
{
    const TLinhaFiltro *linha = Linha(IdRegistroDe(indice));
    if (!linha)
        return false;
    // Kept apart because linha points into the list, which the calls below change; it must not be
    // used after them.
    const int id = linha->IdRegistro;
    try {
        if (indice.column() == colRemover) {
            // Only ticking removes; an attempt to untick is refused and nothing happens.
            if (papel != Qt::CheckStateRole || valor.toInt() != Qt::Checked)
                return false;
            Remover(id);
            return true;
        }
        if (papel != Qt::EditRole || linha->Parenteses())
            return false;
        if (indice.column() == colConexao) {
            // Any text other than "OU" is taken as E.
            EditarConexao(id, valor.toString() == QStringLiteral("OU"));
            return true;
        }
        if (indice.column() == colCondicao) {
            const QList<TOperadorFiltro> operadores = Operadores(*linha);
            // The editor hands over the label, which is turned back into the operator number
            // EditarCondicao expects.
            for (int i = 0; i < operadores.size(); ++i) {
                if (operadores[i].Legenda.compare(valor.toString(), Qt::CaseInsensitive) == 0) {
                    EditarCondicao(id, i);
                    return true;
                }
            }
            return false;
        }
        if (indice.column() == colValor) {
            // The variant's type decides whether the list, date or number is filled; text and
            // yes/no are filled whatever the type, and Montar takes what the field needs. Anything
            // but "Não" counts as yes, an empty text included.
            TValorFiltro novo;
            if (valor.typeId() == QMetaType::QStringList)
                novo.Lista = valor.toStringList();
            else if (valor.typeId() == QMetaType::QDate)
                novo.Data = valor.toDate();
            else if (valor.typeId() == QMetaType::Double || valor.typeId() == QMetaType::Int)
                novo.Numero = valor.toDouble();
            novo.Texto = valor.toString();
            novo.Sim = valor.toString() != QStringLiteral("Não");
            EditarValor(id, novo);
            return true;
        }
    } catch (const EKoltErro &) {
        // The view sees a refused edit. The row keeps its former content, since the edit methods
        // build the new piece before touching the list.
        return false;
    }
    return false;
}
