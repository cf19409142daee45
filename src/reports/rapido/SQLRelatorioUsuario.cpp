/*
 * Turns the fields a clerk ticks into one SELECT over a register table aliased A, plus the list of
 * result columns with captions and hidden flags. TCamposRelatorioUsuario holds the field list,
 * keeping ticks and positions in step, and Escolhidos hands out the chosen fields.
 * MontarRelatorioUsuario then walks the ticked fields and lets the relusu helpers collect select
 * items, joins and captions in one TMontagem. Itens settles the final column names afterwards, and
 * the captions are looked up by those names, so naming has to come before the column list is
 * built.
 */
#include "SQLRelatorioUsuario.h"

#include "Banco.h"
#include "CatalogoBanco.h"
#include "DicionarioDados.h"
#include "Excecoes.h"
#include "FuncoesTexto.h"
#include "PosicoesSelecao.h"
#include "RelatorioRapido.h"

#include <QHash>

#include <algorithm>

namespace relusu {

// A select item and the name its column takes in the result.
struct TItem
{
    QString Expressao;
    QString Nome;
};

// The statement being built: select items, joins and the captions
// recorded under the result names.
struct TMontagem
{
    // Plain columns of A. They come first in the SELECT, so the first of them is what "Order by 1"
    // sorts on.
    QList<TItem> LFields;
    // Descriptions fetched through joins and computed expressions, written after the plain
    // columns.
    QList<TItem> VFields;
    QList<TItem> Execucao;
    QString Tables;
    QHash<QString, QString> Rotulos;   // upper-case name -> caption
    // Number of the next join alias. Each join takes TB1, TB2 and so on and then raises it, so two
    // fields joining the same table stay apart.
    int Alias = 1;
};

const QString LetrasAceitas = QStringLiteral("CDLSMTN");

QString TB(int n)
{
    return QStringLiteral("TB") + QString::number(n);
}

void Registrar(TMontagem &m, const QString &nome, const QString &rotulo)
{
    // The key is upper-cased because Itens upper-cases the final names. A second caption under the
    // same name replaces the first.
    m.Rotulos.insert(nome.toUpper(), rotulo);
}

// Never returns, so CampoDicionario goes on only with an accepted type letter.
void RecusarTipo(const TCampoDicionario &campo, const QString &tabela)
{
    throw ERecusa(QStringLiteral("Tipo Inválido"),
                  QStringLiteral("Tipo de Dado Inválido para o Campo ") + campo.Nome + QStringLiteral(" da Tabela ")
                      + tabela + QStringLiteral("\r\n\r\n")
                      + QStringLiteral("Entre em contato com o Suporte Técnico e Corrija o Dicionário de Dados"));
}

// A descriptive-table field: its description through a join of its own.
void Descritivo(TMontagem &m, const TCampoDicionario &campo, const QString &nome)
{
    // The left join keeps register rows that have no matching description. For field SITUACAO with
    // AssociaTabela 12 and Alias 1 it adds TB1 on TB1.Chave=A.SITUACAO and TB1.ID=12.
    const QString tb = TB(m.Alias);
    m.VFields.append({tb + QStringLiteral(".Descricao"), nome});
    m.Tables += QStringLiteral("\r\n Left Join UVE_Tabelas_Descritivas ") + tb + QStringLiteral(" on ") + tb
        + QStringLiteral(".Chave=A.") + campo.Nome + QStringLiteral(" and ") + tb + QStringLiteral(".ID=")
        + QString::number(campo.AssociaTabela);
    ++m.Alias;
}

// A field whose description lies in another table.
void Externo(TMontagem &m, const TCampoDicionario &campo, const QString &nome, const TOpcoesRelatorioUsuario &opcoes,
             const QString &conexao)
{
    // Parametros is read as parts split by ";": the key column (text before its first comma), the
    // description column and an optional extra condition. With "COD;NOME;ATIVO=1" the item is
    // TB1.NOME, joined on TB1.COD and the field, with TB1.ATIVO=1 added.
    const QString tb = TB(m.Alias);
    const QString tabela = NomeDoDicionario(campo.TabelaExterna, campo.Nome);
    const QString chave = NomeDoDicionario(PegarTexto(PegarTexto(campo.Parametros, 0, u';'), 0, u','), campo.Nome);
    const QString descricao = NomeDoDicionario(PegarTexto(campo.Parametros, 1, u';'), campo.Nome);
    m.VFields.append({tb + u'.' + descricao, nome});
    QString join = QStringLiteral("\r\n Left Join ") + tabela + u' ' + tb + QStringLiteral(" on ") + tb + u'.' + chave
        + QStringLiteral("=A.") + campo.Nome;
    // A table kept by competence may hold the same key once per competence. Pinning the join to
    // the module's latest one keeps a register row from being repeated for each.
    if (ExisteCampo(conexao, tabela, QStringLiteral("COMPETENCIA")))
        join += QStringLiteral(" and ") + tb
            + QStringLiteral(".COMPETENCIA = (SELECT MAX(COMPETENCIA) FROM UVE_COMPETENCIAS WHERE MODULO=")
            + TextoLiteralSQL(opcoes.Modulo) + u')';
    QString extra = PegarTexto(campo.Parametros, 2, u';');
    if (!extra.isEmpty()) {
        extra = ReplaceStrNoCase(extra, QStringLiteral(":Competencia"), CompetenciaLiteral(opcoes.Competencia));
        // A condition that never says "alias." is taken to start with a column name and gets the
        // prefix. This test has to precede the replacement below, which removes the very marker it
        // looks for.
        if (!extra.contains(QLatin1String("alias."), Qt::CaseInsensitive))
            extra = tb + u'.' + extra;
        extra = ReplaceStrNoCase(extra, QStringLiteral("alias."), tb + u'.');
        join += QStringLiteral(" and ") + extra;
    }
    if (!campo.CampoChave.trimmed().isEmpty())
        join += QStringLiteral(" and ") + tb + u'.' + NomeDoDicionario(campo.CampoRelacao, campo.Nome)
            + QStringLiteral(" = A.") + NomeDoDicionario(campo.CampoChave, campo.Nome);
    // Double quotes in the dictionary's text become SQL string quotes. The replacement runs over
    // the whole join, not just the extra condition.
    m.Tables += join.replace(u'"', u'\'');
    ++m.Alias;
}

// An SQL expression over the register's columns; false when the field
// gives nothing.
bool Expressao(TMontagem &m, const TCampoDicionario &campo, const QString &nome, const TOpcoesRelatorioUsuario &opcoes)
{
    // Only the third part of Parametros is used here, as the expression itself. A false return
    // adds no select item, and the caller then keeps the field's plain name.
    const QString expressao = PegarTexto(campo.Parametros, 2, u';');
    if (campo.TabelaExterna.compare(QLatin1String("SQL"), Qt::CaseInsensitive) != 0
        || !campo.CampoChave.trimmed().isEmpty() || expressao.contains(QLatin1String("UNION"), Qt::CaseInsensitive))
        return false;
    // The competence goes in before the colons are turned into "A."; the other way round,
    // ":Competencia" would become a column of A. An expression ":VALOR*2" ends as "(A.VALOR*2)".
    QString texto = ReplaceStrNoCase(expressao, QStringLiteral(":Competencia"), CompetenciaLiteral(opcoes.Competencia));
    texto.replace(u':', QStringLiteral("A.")).replace(u'"', u'\'');
    m.VFields.append({u'(' + texto + u')', nome});
    return true;
}

// Sorts a field by Especie into plain column, description or expression, and records its caption
// under one name. With DadosRelativos on, SITUACAO of kind 1 yields SITUACAO without a caption and
// SITUACAOL with it, so the description shows and the code is hidden. With it off, both items ask
// for SITUACAO, the description is renamed SITUACAO_1, and the code is the one shown.
void CampoDicionario(TMontagem &m, const TCampoDicionario &campo, const TOpcoesRelatorioUsuario &opcoes,
                     const QString &conexao)
{
    // The result is dropped; the call is there to check the name before it is pasted into SQL
    // text.
    NomeDoDicionario(campo.Nome, campo.Nome);
    const QString L = campo.DadosRelativos ? QStringLiteral("L") : QString();
    const int especie = campo.Especie();
    if (especie < 3)
        m.LFields.append({QStringLiteral("A.") + campo.Nome, campo.Nome});
    // The type must be exactly one accepted letter; an empty or longer text is refused too.
    if (campo.TipoCampo.size() != 1 || !LetrasAceitas.contains(campo.TipoCampo.at(0)))
        RecusarTipo(campo, opcoes.Tabela);
    QString nome = campo.Nome;
    if (especie == 1) {
        nome = campo.Nome + L;
        Descritivo(m, campo, nome);
    } else if (especie == 2 && campo.TabelaExterna.compare(QLatin1String("SQL"), Qt::CaseInsensitive) != 0) {
        nome = campo.Nome + L;
        Externo(m, campo, nome, opcoes, conexao);
    } else if (especie == 4 && Expressao(m, campo, campo.Nome + L, opcoes)) {
        nome = campo.Nome + L;
    }
    Registrar(m, nome, campo.Descricao);
}

// The value of an execution field, without the name the shared item gives
// it (the statement names every column itself).
QString ExpressaoExecucao(const QString &campo)
{
    // The alias closing the shared item is cut by its length, since Itens adds one of its own and
    // an item cannot carry two. The lengths must match the endings ItemCampoExecucao writes.
    QString item = ItemCampoExecucao(campo);
    if (campo == QLatin1String("DESCSTATUSPREXEC"))
        item.chop(int(QStringLiteral(" as DescStatusPrExec").size()));
    else if (campo == QLatin1String("ARREMATADO"))
        item.chop(int(QStringLiteral(" Arrematado").size()));
    return item;
}

// The items as the statement writes them: a name taken by an earlier
// column gets "_1" ("_2"...) and is written as the item's alias.
QString Itens(QList<TItem> &itens, QHash<QString, int> &usados)
{
    // The final name is written back into each item, so the caller can build result columns that
    // match the statement. Passing the same usados to successive calls keeps names unique across
    // all the lists.
    QStringList textos;
    for (TItem &item : itens) {
        const QString base = item.Nome.toUpper();
        QString nome = base;
        for (int n = 1; usados.contains(nome); ++n)
            nome = base + u'_' + QString::number(n);
        usados.insert(nome, 1);
        const bool renomeado = nome != base;
        // The alias is left out only where the expression is already "A." plus the final name,
        // ignoring case.
        const bool comAlias = renomeado || !item.Expressao.startsWith(QLatin1String("A."))
            || item.Expressao.mid(2).toUpper() != base;
        item.Nome = nome;
        textos.append(comAlias ? item.Expressao + QStringLiteral(" as ") + nome : item.Expressao);
    }
    return textos.join(QStringLiteral(", "));
}

} // namespace relusu

// ---- The field list

QList<TCampoDicionario> CamposExecucaoUsuario()
{
    QList<TCampoDicionario> campos;
    for (const TCampoRelatorio &linha : CriarCamposExecucao()) {
        TCampoDicionario campo;
        campo.Nome = linha.Campo;
        campo.Descricao = linha.Campo == QLatin1String("SEQUENCIA")       ? QStringLiteral("Sequencia")
                          : linha.Campo == QLatin1String("SEQUENCIA_ANO") ? QStringLiteral("Ano Sequencia")
                                                                           : linha.Descricao;
        // Any type other than 0 sends a field down the execution path in MontarRelatorioUsuario,
        // past the dictionary handling.
        campo.Tipo = 2;
        campos.append(campo);
    }
    return campos;
}

void TCamposRelatorioUsuario::Preparar(const QString &conexao, const QString &tabela)
{
    Definir(CamposDoDicionario(conexao, tabela) + CamposExecucaoUsuario());
}

void TCamposRelatorioUsuario::Definir(const QList<TCampoDicionario> &campos)
{
    // Loading a list always clears the ticks and positions; -1 stands for no position, in the
    // fields and in the maximum alike.
    FCampos = campos;
    FMaxPosicao = -1;
    for (TCampoDicionario &campo : FCampos) {
        campo.Selecionar = false;
        campo.Posicao = -1;
    }
}

// The comparison is case-sensitive and the first match wins; -1 means no such field.
int TCamposRelatorioUsuario::IndiceDe(const QString &nome) const
{
    for (int i = 0; i < FCampos.size(); ++i)
        if (FCampos.at(i).Nome == nome)
            return i;
    return -1;
}

void TCamposRelatorioUsuario::Marcar(int indice, bool marcado)
{
    // The index must be valid, as it is not checked here. Setting the state a field already has
    // changes nothing, so a repeated tick does not take a second position.
    TCampoDicionario &campo = FCampos[indice];
    if (campo.Selecionar == marcado)
        return;
    campo.Selecionar = marcado;
    if (marcado)
        TomarPosicao(campo, FMaxPosicao);
    else
        DevolverPosicao(campo, FMaxPosicao, FCampos);
}

void TCamposRelatorioUsuario::AplicarItens(const QList<TItemRelatorioRapido> &itens)
{
    // The list as freshly loaded: nothing ticked, each field's own
    // "Dados Associados".
    Definir(FCampos);
    for (TCampoDicionario &campo : FCampos)
        campo.DadosRelativos = campo.Tipo == 0 && !campo.PossuiVal;
    for (const TItemRelatorioRapido &item : itens) {
        // Only saved items of type 0 marked "N" belong to this list; those naming a field no
        // longer in it are passed over.
        if (item.Tipo != 0 || item.CampoExtra != QLatin1String("N"))
            continue;
        const int indice = IndiceDe(item.Campo);
        if (indice < 0)
            continue;
        TCampoDicionario &campo = FCampos[indice];
        campo.DadosRelativos = item.Associado;
        Marcar(indice, true);
        // The saved position is set after Marcar because ticking assigns the next free one.
        // Positions may then have gaps, hence the compaction after the loop, which also renews the
        // maximum.
        campo.Posicao = item.Posicao;
    }
    FMaxPosicao = CompactarPosicoes(FCampos);
}

QList<TCampoEscolhido> TCamposRelatorioUsuario::Escolhidos(const QStringList &colunas) const
{
    // The place each ticked field takes: its column's rank on the report
    // page, else its position; fields without a column keep their order
    // after the others.
    QStringList nomes;   // the columns' names compared without regard to case
    for (const QString &coluna : colunas)
        nomes.append(coluna.toUpper());
    QList<std::pair<qsizetype, int>> ordem;   // (sort key, index in the list)
    for (int i = 0; i < FCampos.size(); ++i) {
        const TCampoDicionario &campo = FCampos.at(i);
        if (!campo.Selecionar)
            continue;
        qsizetype chave = campo.Posicao;
        if (!colunas.isEmpty()) {
            // The associated name with "L" is tried first, then the plain one. With columns NOMEL
            // and BAIRRO, field NOME gets key 0; a field without a column at position 3 gets 2 + 3
            // + 1 = 6, behind both.
            qsizetype coluna = nomes.indexOf(campo.Nome.toUpper() + u'L');
            if (coluna < 0)
                coluna = nomes.indexOf(campo.Nome.toUpper());
            chave = coluna >= 0 ? coluna : nomes.size() + campo.Posicao + 1;
        }
        ordem.append({chave, i});
    }
    std::stable_sort(ordem.begin(), ordem.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    // Turns the sorted order round: for each list index, its rank, or -1 when not ticked.
    QList<int> lugar(FCampos.size(), -1);
    for (int r = 0; r < ordem.size(); ++r)
        lugar[ordem.at(r).second] = r;
    QList<TCampoEscolhido> escolhidos;
    // The result stays in list order; the order on the page is carried by Posicao alone.
    for (int i = 0; i < FCampos.size(); ++i) {
        const TCampoDicionario &campo = FCampos.at(i);
        if (!campo.Selecionar)
            continue;
        TCampoEscolhido escolhido;
        escolhido.Campos = campo.Nome;
        escolhido.Associado = campo.DadosRelativos;
        escolhido.TipoCampo = TTipoCampoLista::Cadastro;
        escolhido.Posicao = colunas.isEmpty() ? campo.Posicao : lugar.at(i);
        escolhidos.append(escolhido);
    }
    return escolhidos;
}

bool TCamposRelatorioUsuario::Selecionados() const
{
    for (const TCampoDicionario &campo : FCampos)
        if (campo.Selecionar)
            return true;
    return false;
}

// ---- The statement

TSentencaRelatorio MontarRelatorioUsuario(const QList<TCampoDicionario> &campos, const TOpcoesRelatorioUsuario &opcoes,
                                          const QString &conexao)
{
    relusu::TMontagem m;
    m.Tables = NomeSQL(opcoes.Tabela) + QStringLiteral(" A ");
    const QString chave = NomeSQL(opcoes.Chave);
    // Rows of the same first column follow the key: every page of rows on
    // demand then continues the one order the first page started.
    const QString chaveUnica = NomeSQL(opcoes.ChaveUnica);
    for (const TCampoDicionario &campo : campos) {
        if (!campo.Selecionar)
            continue;
        if (campo.Tipo != 0) {
            NomeDoDicionario(campo.Nome, campo.Nome);
            // An execution name must also be in the known list, as it selects a ready-made
            // expression.
            if (!CampoDaLista(CriarCamposExecucao(), campo.Nome))
                throw ENomeSQLInvalido(QStringLiteral("Campo de execução desconhecido: %1").arg(campo.Nome));
            relusu::Registrar(m, campo.Nome, campo.Descricao);
            m.Execucao.append({relusu::ExpressaoExecucao(campo.Nome), campo.Nome});
            continue;
        }
        relusu::CampoDicionario(m, campo, opcoes, conexao);
    }
    // The select text always puts a comma after the plain columns, so the second list may not be
    // empty. This filler has no caption and is therefore hidden.
    if (m.VFields.isEmpty())
        m.VFields.append({QStringLiteral("0"), QStringLiteral("constant")});
    bool temChave = false;
    for (const relusu::TItem &item : m.LFields)
        temChave = temChave || item.Nome.compare(chave, Qt::CaseInsensitive) == 0;
    // The key is always selected, whether or not the clerk ticked it. Added here, it comes last
    // among the plain columns, or first if there are none.
    if (!temChave)
        m.LFields.append({QStringLiteral("A.") + chave, chave});

    QHash<QString, int> usados;
    // The plain columns take their names before the descriptions.
    const QString lfields = relusu::Itens(m.LFields, usados);
    const QString vfields = relusu::Itens(m.VFields, usados);
    QString select = QStringLiteral("Select ") + lfields + QStringLiteral(", ") + vfields + u' ';
    for (relusu::TItem &item : m.Execucao) {
        // Itens works on a list, so each item passes through a list of one, and its final name is
        // copied back for the column list.
        QList<relusu::TItem> um{item};
        select += QStringLiteral("\r\n, ") + relusu::Itens(um, usados);
        item = um.first();
    }
    const bool execucao = !m.Execucao.isEmpty();
    // A blank filter becomes a condition that is always true, so the Where clause stays valid.
    const QString filtro = opcoes.Filtro.trimmed().isEmpty() ? QStringLiteral("0=0") : opcoes.Filtro;

    TSentencaRelatorio sentenca;
    sentenca.SQL = select + QStringLiteral("\r\nFrom ") + m.Tables + QStringLiteral(" \r\n")
        + (execucao ? QStringLiteral("Left Join KOLT_Execucao Ad on (Ad.ID_Execucao = A.ID_Execucao)") : QString())
        + QStringLiteral("\r\nWhere ( ") + filtro + QStringLiteral(" ) \r\nOrder by 1, A.") + chaveUnica + u' ';

    // The columns in the statement's order, then moved to the places the
    // clerk gave the fields.
    for (const QList<relusu::TItem> *lista : {&m.LFields, &m.VFields, &m.Execucao}) {
        for (const relusu::TItem &item : *lista) {
            TColunaRelatorio coluna;
            coluna.Nome = item.Nome;
            const auto rotulo = m.Rotulos.constFind(item.Nome.toUpper());
            // A column without a caption serves the statement rather than the clerk and is hidden;
            // COMPETENCIA is the exception and gets a fixed caption.
            if (rotulo != m.Rotulos.constEnd()) {
                coluna.Rotulo = *rotulo;
            } else if (item.Nome.compare(QLatin1String("COMPETENCIA"), Qt::CaseInsensitive) == 0) {
                coluna.Rotulo = QStringLiteral("Competência");
            } else {
                coluna.Rotulo = item.Nome;
                coluna.Oculta = true;
            }
            sentenca.Colunas.append(coluna);
        }
    }
    // The loop runs over a copy because the moves reorder the list itself.
    const QList<TColunaRelatorio> originais = sentenca.Colunas;
    for (const TColunaRelatorio &coluna : originais) {
        for (const TCampoDicionario &campo : campos) {
            if (!campo.Selecionar || campo.Posicao < 0 || campo.Nome.compare(coluna.Nome, Qt::CaseInsensitive) != 0)
                continue;
            int de = 0;
            // The search ends because Itens made the names unique and the moves drop no column.
            // Moving the first of three columns to position 2 shifts the other two forward; a
            // position past the end is cut to the last place.
            while (sentenca.Colunas.at(de).Nome != coluna.Nome)
                ++de;
            sentenca.Colunas.move(de, qMin(campo.Posicao, int(sentenca.Colunas.size()) - 1));
            break;
        }
    }
    return sentenca;
}
