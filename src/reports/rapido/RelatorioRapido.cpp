/*
 * Stores named reports and reads them back: a report row, its item rows for chosen fields and its
 * filter rows for tribute codes and account numbers. Gravar sorts the chosen fields by kind, using
 * TipoDoItem to pick the table and the field lists to drop unknown names, and Carregar puts the
 * same pieces together again. Methods that write hold a TTransacao and call Confirmar as their
 * last step, so an exception on the way leaves the work uncommitted. CondicaoDoRelatorio turns a
 * stored filter into a SQL condition, and GetSQLAdicional gives the select items and joins of the
 * execution fields. AtualizacaoRelatorioRapido adds or widens the columns that the rest relies on.
 */
#include "RelatorioRapido.h"

#include "Auditoria.h"
#include "Banco.h"
#include "CatalogoBanco.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "FiltroAtual.h"
#include "FuncoesDB.h"
#include "FuncoesDatas.h"
#include "Info.h"
#include "ServicosDicionario.h"

namespace relrap {

const QString Relatorios = QStringLiteral("UVE_RELATORIO_RAPIDO");
// Inside the class the relrap:: prefix is needed to reach this table name, because
// TArquivoRelatorioRapido has a method called Itens too.
const QString Itens = QStringLiteral("UVE_RELATORIO_RAPIDO_ITENS");
const QString TiposFiltro = QStringLiteral("UVE_RELATORIO_RAPIDO_TP_FILTRO");

// These two texts are looked up in DS_TP_FILTRO, both when filter rows are written and when they
// are read. They must match the descriptions in that table exactly, or Gravar fails in TipoFiltro
// and ValoresFiltro finds no rows.
const QString TextoContas = QStringLiteral("Contas");
const QString TextoTributos = QStringLiteral("Tributos");

// Builds a field list from name and caption pairs, keeping their order. Selecionar, Posicao and
// the associated-data members keep the struct's defaults, so a new list has nothing chosen.
TListaCampos Lista(std::initializer_list<std::pair<const char *, const char *>> campos)
{
    TListaCampos lista;
    for (const auto &[campo, descricao] : campos) {
        TCampoRelatorio linha;
        // Names are plain column names, while captions carry accents such as "Competência".
        // Reading the captions as Latin-1 would break those accents, so they go through fromUtf8.
        linha.Campo = QString::fromLatin1(campo);
        linha.Descricao = QString::fromUtf8(descricao);
        lista.append(linha);
    }
    return lista;
}

// Trims because fixed-width CHAR columns, such as CAMPO after AtualizacaoRelatorioRapido, come
// back padded with blanks. Untrimmed, a name would not compare equal to the one in a field list.
QString Texto(const QVariant &valor)
{
    return TextoDoCampo(valor).trimmed();
}

// The item table's TIPO of the field's kind; -1 when the kind is stored as a
// filter row.
int TipoDoItem(TTipoCampoLista tipo)
{
    // These numbers are stored in the item rows, so changing one would give existing reports
    // another meaning. Conta and Tributo fall to -1, which sends Gravar to its filter branches.
    switch (tipo) {
    case TTipoCampoLista::Cadastro: return 0;
    case TTipoCampoLista::Carne: return 1;
    case TTipoCampoLista::Adicional: return 2;
    case TTipoCampoLista::Parcela: return 3;
    default: return -1;
    }
}

// Whether a chosen field of a list kind is one of its list's.
bool NaLista(TTipoCampoLista tipo, const QString &campo)
{
    // Each list is a temporary that dies at the end of its return statement, so the pointer found
    // in it is compared with null and not kept. A Cadastro field has no list here and passes
    // unchecked.
    switch (tipo) {
    case TTipoCampoLista::Carne: return CampoDaLista(CriarCamposCarne(), campo) != nullptr;
    case TTipoCampoLista::Adicional: return CampoDaLista(CriarCamposExecucao(), campo) != nullptr;
    case TTipoCampoLista::Parcela: return CampoDaLista(CriarCamposParcela(), campo) != nullptr;
    default: return true;
    }
}

// A new report starts active, as ATIVO is the literal 'S'. The placeholder names here and in the
// next two statements have to match the keys that Gravar binds.
const QString SQLInsereRelatorio = QStringLiteral(
    "insert into UVE_RELATORIO_RAPIDO (REFERENCIAL, NOME, TIPO, DATA, ATIVO, FILTRO, TEXTOFILTRO, XMLFILTRO, "
    "MODULO, TIPO_RELATORIO) values (:REF, :NOME, :TIPO, :DATA, 'S', :FILTRO, :TEXTO, :XML, :MODULO, :TIPOREL)");
const QString SQLInsereItem = QStringLiteral(
    "insert into UVE_RELATORIO_RAPIDO_ITENS (REFERENCIAL, REF_RELATORIO, CAMPO, ASSOCIADO, POSICAO, CAMPO_EXTRA, "
    "TIPO) values (:REF, :REL, :CAMPO, :ASSOC, :POS, 'N', :TIPO)");
// No ID_CAMPO_FILTRO is given, although ValoresFiltro orders by it, so its value has to come from
// the database.
const QString SQLInsereFiltro = QStringLiteral("INSERT INTO UVE_RELATORIO_RAPIDO_FILTROS(ID_TP_FILTRO, "
                                               "ID_RELATORIO_RAPIDO, VALOR)\nVALUES(:TP, :REL, :VALOR)");
// LerRelatorio reads these columns by index, so a column added or moved here must be added or
// moved there as well. The closing blank lets callers append their where clause directly.
const QString SQLColunasRelatorio = QStringLiteral(
    "select REFERENCIAL, NOME, TIPO, ATIVO, FILTRO, TEXTOFILTRO, XMLFILTRO, TIPO_RELATORIO, DATA "
    "from UVE_RELATORIO_RAPIDO ");

// Turns the current row of a SQLColunasRelatorio query into a report. The caller must already have
// moved the query to a row with Proximo.
TRelatorioRapido LerRelatorio(const TConsulta &c)
{
    TRelatorioRapido r;
    r.Referencial = InteiroOuZero(c.Valor(0));
    r.Nome = Texto(c.Valor(1));
    r.Tipo = Texto(c.Valor(2));
    // Just the letter S counts as active; an empty or different value makes the report inactive.
    r.Ativo = Texto(c.Valor(3)) == QLatin1String("S");
    // The three filter texts are kept untrimmed, unlike the name and the kind, so the condition
    // and its XML come back as they were stored.
    r.Filtro = TextoDoCampo(c.Valor(4));
    r.TextoFiltro = TextoDoCampo(c.Valor(5));
    r.XMLFiltro = TextoDoCampo(c.Valor(6));
    const QString tipo = Texto(c.Valor(7));
    // A row without a kind is taken as a simple report. Testing for empty first also keeps at(0)
    // from reading past the end of the text.
    r.TipoRelatorio = tipo.isEmpty() ? u'S' : tipo.at(0);
    r.Data = c.Valor(8).toDateTime();
    return r;
}

} // namespace relrap

// ---- Field lists

TListaCampos CriarCamposCarne()
{
    // DESCSTATUSCARNE is not read as a column: the advanced report replaces it with a case over
    // the carnê's status. The names also decide what Gravar accepts, so removing one makes later
    // saves drop that field.
    return relrap::Lista({{"REFERENCIAL", "Ref.Carne"},
                  {"REFERENCIAL_DADOS", "Ref.Base Dados"},
                  {"VENCIMENTO", "Vencimento"},
                  {"COMPETENCIA", "Competência"},
                  {"TRIBUTO", "Tributo"},
                  {"AVISO", "No.Aviso "},
                  {"TIPO_CARNE", "Tipo de Carnê "},
                  {"COMPETENCIA_BASE", "Competência Base"},
                  {"STATUS", "Situação"},
                  {"DESCSTATUSCARNE", "Descrição da Situação do Carnê"},
                  {"DESCONTO", "Desconto"},
                  {"DEVEDOR", "Devedor"},
                  {"LOTE", "No. Lote"},
                  {"POSICAO", "Posição no Lote "},
                  {"DT_ENTREGA", "Data de Entrega "},
                  {"VALOR_UNF", "Valor da Unidade Fiscal "},
                  {"CASAS_DECIMAIS", "Casas Decimais"},
                  {"RESPONSAVEL", "Responsável"},
                  {"DATA_CRIACAO", "Criado em"},
                  {"REF_FORMULA", "Formula usada "},
                  {"DATA_CALCULO", "Data do Calculo"},
                  {"CARNE_ANTERIOR", "Carnê Anterior"}});
}

TListaCampos CriarCamposParcela()
{
    // DESCSTATUSPARCELA stands for a text worked out from the instalment's status, as
    // DESCSTATUSCARNE does for the carnê. STATUS itself gives the bare number.
    return relrap::Lista({{"REFERENCIAL", "Ref. Parcela"},
                  {"REFERENCIAL_CARNE", "Ref. Carne"},
                  {"VENCIMENTO", "Vencimento da Parcela"},
                  {"DATA_PAGTO", "Data do Pagamento"},
                  {"VALOR", "Valor"},
                  {"VLR_PAGO", "Valor Pago "},
                  {"STATUS", "Status da Parcela "},
                  {"PARCELA", "Parcela"},
                  {"VL_ORIGINAL", "Valor Original"},
                  {"DESCSTATUSPARCELA", "Descrição da Situação da Parcela"},
                  {"PARCELA_ORIGEM_DIFERENCA", "Parcela de Origem com Diferença"}});
}

TListaCampos CriarCamposExecucao()
{
    // GetSQLAdicional refuses names outside this list, so a new execution field must be entered
    // here before it can be selected. DESCSTATUSPREXEC has no column of its own, and
    // ItemCampoExecucao has to know it.
    return relrap::Lista({{"ID_EXECUCAO", "ID Execução"},
                  {"SEQUENCIA", "Sequência"},
                  {"SEQUENCIA_ANO", "Ano Sequência"},
                  {"ID_PROCURADOR", "ID. Procurador"},
                  {"FORMA_INSCRICAO", "Forma Inscrição"},
                  {"DT_ENVIO_FORUM", "Data Envio Forum"},
                  {"DT_RETORNO_FORUM", "Data Retorno Forum"},
                  {"PR_EXECUCAO_ANO", "Pr. Execução Ano"},
                  {"PT_FORUM", "Protocolo Forum"},
                  {"PT_FORUM_ANO", "Ano Protocolo Forum"},
                  {"ID_LOTE", "Lote"},
                  {"VL_AJUIZADO", "Valor Ajuizado"},
                  {"VL_AJUIZADO_MULTA", "Multa"},
                  {"VL_AJUIZADO_JUROS", "Juros"},
                  {"VL_AJUIZADO_CORRECAO", "Correção"},
                  {"DT_ATUALIZACAO_CALCULO", "Dt. Atualização"},
                  {"ID_CARNE", "ID. Carnê"},
                  {"STATUS", "Situação"},
                  {"DESCSTATUSPREXEC", "Descrição da Situação do Pr. Execução"},
                  {"HONORARIO_PAGO", "Honorário"},
                  {"GARE_PAGO", "Gare"},
                  {"PR_SUBEXECUCAO", "Processo Sub-Execução"},
                  {"ID_MESTRE", "Mestre"},
                  {"PR_EXECUCAO", "Processo de Execução"},
                  {"PR_ANTIGO", "Processo Antigo"},
                  {"ID_VARA", "Vara"},
                  {"ID_CARTORIO", "Cartório"},
                  {"DT_QUITACAO", "Dt. Quitação"},
                  {"DT_LEILAO", "Dt. Leilão"},
                  {"ARREMATADO", "Arrematado"},
                  {"FRACAO_HONO", "Fração Honorários"},
                  {"FRACAO_GARE", "Fração Gare"},
                  {"PROCESSO_CNJ", "Processo C.N.J."}});
}

// Compares the whole name, with upper and lower case distinct. The pointer leads into the caller's
// list and is valid no longer than that list stays alive and unchanged.
const TCampoRelatorio *CampoDaLista(const TListaCampos &lista, const QString &campo)
{
    for (const TCampoRelatorio &linha : lista)
        if (linha.Campo == campo)
            return &linha;
    return nullptr;
}

QString ItemCampoExecucao(const QString &campo)
{
    // A status outside 0 to 6 matches no branch and gives null. For example, status 3 gives
    // 'Quitado'.
    if (campo == QLatin1String("DESCSTATUSPREXEC"))
        return QStringLiteral("(case(ad.status) when 0 then 'Em Aberto' when 1 then 'Em Acordo' when 2 then "
                              "'Em Ajuizamento' when 3 then 'Quitado' when 4 then 'Cancelado' when 5 then "
                              "'Suspenso' when 6 then 'Desmembrado' end) as DescStatusPrExec");
    // The alias follows the closing parenthesis without "as". MontarRelatorioAvancado recognises
    // this exact ending, ") Arrematado", when it cuts the alias off, so the two texts must change
    // together.
    if (campo == QLatin1String("ARREMATADO"))
        return QStringLiteral(
            "(case (ad.arrematado) when 0 then 'Apensado' when 2 then 'Mestre' when 3 then 'Normal' end) Arrematado");
    return QStringLiteral("ad.") + campo;
}

void GetSQLAdicional(const TListaCampos &lista, TSQLAdicional &sql)
{
    // Built once before the loop, since each call of CriarCamposExecucao makes the whole list
    // anew.
    const TListaCampos execucao = CriarCamposExecucao();
    for (const TCampoRelatorio &linha : lista) {
        if (!linha.Selecionar)
            continue;
        // Rows before the unknown one have already been appended when this throws, so a caller
        // that catches the exception should discard sql.
        if (!CampoDaLista(execucao, linha.Campo))
            throw ENomeSQLInvalido(QStringLiteral("Campo adicional desconhecido: %1").arg(linha.Campo));
        // The comma depends on what sql already holds, not on the loop position, so a second call
        // continues the same select list without a missing or doubled separator.
        if (!sql.Campos.isEmpty())
            sql.Campos += QStringLiteral(",\r\n");
        // CampoAssociado and JoinAdicional are copied as they stand, so the row must hold complete
        // SQL in both. The result column still takes the field's own name, for example
        // "<CampoAssociado> as ID_VARA".
        if (linha.DadosAssociados) {
            sql.Joins += linha.JoinAdicional + QStringLiteral("\r\n");
            sql.Campos += linha.CampoAssociado + QStringLiteral(" as ") + linha.Campo;
        } else {
            sql.Campos += ItemCampoExecucao(linha.Campo);
        }
    }
}

// ---- Stored reports

TArquivoRelatorioRapido::TArquivoRelatorioRapido(const QString &conexao, const QString &modulo)
    : FConexao(conexao)
    , FModulo(modulo)
{
}

// Inactive reports are returned too, with Ativo false, so a list can show them even though
// Carregar gives nothing for them.
QList<TRelatorioRapido> TArquivoRelatorioRapido::Listar(QChar tipoRelatorio) const
{
    TConsulta c(FConexao);
    c.Preparar(relrap::SQLColunasRelatorio
               + QStringLiteral("where TIPO_RELATORIO = :TIPOREL and MODULO = :MODULO order by REFERENCIAL"));
    c.Vincular(QStringLiteral("TIPOREL"), QString(tipoRelatorio));
    c.Vincular(QStringLiteral("MODULO"), FModulo);
    c.Executar();
    QList<TRelatorioRapido> lista;
    while (c.Proximo())
        lista.append(relrap::LerRelatorio(c));
    return lista;
}

// Translates a filter description into the number that filter rows carry. A description that is
// not registered throws, and inside Gravar this stops the whole save before Confirmar.
int TArquivoRelatorioRapido::TipoFiltro(const QString &descricao) const
{
    const QVariant id = ValorUnicoSQL(
        FConexao, QStringLiteral("select ID_TP_FILTRO from UVE_RELATORIO_RAPIDO_TP_FILTRO where DS_TP_FILTRO = :DS"),
        {{QStringLiteral("DS"), descricao}});
    if (ValorNulo(id))
        throw EKoltErro(QStringLiteral("Tipo de filtro \"%1\" não cadastrado.").arg(descricao));
    return InteiroOuZero(id);
}

// Writes the report row first, because the item and filter rows carry its number. Then it walks
// the chosen fields once, and the kind of each decides between an item row, a filter row and
// nothing. Two name lists grow along the way for the audit text.
int TArquivoRelatorioRapido::Gravar(const TNovoRelatorioRapido &novo, const QString &chaveAuditoria)
{
    const bool avancado = novo.TipoRelatorio == u'A';
    TTransacao transacao(FConexao);
    // Drawn after the transaction opens, so that the number and the row that uses it belong to one
    // unit of work.
    const int referencial = ProximoNumeroMacroTravado(FConexao, relrap::Relatorios, QStringLiteral("REFERENCIAL"), QString());
    ExecutarSQL(FConexao, relrap::SQLInsereRelatorio,
                {{QStringLiteral("REF"), referencial},
                 {QStringLiteral("NOME"), novo.Nome},
                 {QStringLiteral("TIPO"), TextoOuNulo(novo.Tipo)},
                 {QStringLiteral("DATA"), ServerNow()},
                 {QStringLiteral("FILTRO"), TextoOuNulo(novo.Filtro)},
                 {QStringLiteral("TEXTO"), TextoOuNulo(novo.TextoFiltro)},
                 {QStringLiteral("XML"), TextoOuNulo(novo.XMLFiltro)},
                 {QStringLiteral("MODULO"), FModulo},
                 {QStringLiteral("TIPOREL"), QString(novo.TipoRelatorio)}});

    // One number is drawn and the following ones are counted up here. If 120 is drawn and three
    // items are stored, they get 120, 121 and 122. This relies on the lock behind the draw lasting
    // until the commit; otherwise another save could take 121.
    int item = ProximoNumeroMacroTravado(FConexao, relrap::Itens, QStringLiteral("REFERENCIAL"), QString());
    QString nomes;
    QString contas;
    for (const TCampoEscolhido &campo : novo.Campos) {
        const int tipoItem = relrap::TipoDoItem(campo.TipoCampo);
        if (tipoItem >= 0) {
            // A field its list does not know is passed over without an error. It uses up no item
            // number and is left out of the audit text.
            if (!relrap::NaLista(campo.TipoCampo, campo.Campos))
                continue;
            ExecutarSQL(FConexao, relrap::SQLInsereItem,
                        {{QStringLiteral("REF"), item++},
                         {QStringLiteral("REL"), referencial},
                         {QStringLiteral("CAMPO"), campo.Campos},
                         {QStringLiteral("ASSOC"), campo.TipoCampo == TTipoCampoLista::Cadastro && campo.Associado
                                                       ? QStringLiteral("S") : QStringLiteral("N")},
                         {QStringLiteral("POS"), campo.Posicao},
                         {QStringLiteral("TIPO"), tipoItem}});
            nomes += campo.Campos + u',';
        } else if (campo.TipoCampo == TTipoCampoLista::Tributo) {
            ExecutarSQL(FConexao, relrap::SQLInsereFiltro,
                        {{QStringLiteral("TP"), TipoFiltro(relrap::TextoTributos)},
                         {QStringLiteral("REL"), referencial},
                         {QStringLiteral("VALOR"), campo.Campos}});
            // An account chosen in a simple report matches none of these branches, so it is
            // neither stored nor audited.
            nomes += campo.Campos + u',';
        } else if (campo.TipoCampo == TTipoCampoLista::Conta && avancado) {
            ExecutarSQL(FConexao, relrap::SQLInsereFiltro,
                        {{QStringLiteral("TP"), TipoFiltro(relrap::TextoContas)},
                         {QStringLiteral("REL"), referencial},
                         {QStringLiteral("VALOR"), campo.Campos}});
            contas += campo.Campos + u',';
        }
    }
    // The text is cut to 255 characters, and the accounts come last, so a long selection loses
    // them first. The call stands before Confirmar, so an exception from it leaves the report
    // uncommitted.
    AuditarAcessoNoPrograma(chaveAuditoria,
                            (QStringLiteral("Incluiu  Relatório Rápido ") + novo.Nome + u' ' + nomes + contas).left(255));
    transacao.Confirmar();
    return referencial;
}

// TIPO_RELATORIO is left alone: whether a report is simple or advanced is set when it is stored.
// The S and N written to ATIVO are what LerRelatorio and Carregar rely on.
void TArquivoRelatorioRapido::Alterar(int referencial, const QString &nome, const QString &tipo, bool ativo)
{
    TTransacao transacao(FConexao);
    TConsulta c(FConexao);
    c.Preparar(QStringLiteral("update UVE_RELATORIO_RAPIDO set NOME = :NOME, TIPO = :TIPO, ATIVO = :ATIVO "
                              "where REFERENCIAL = :REF"));
    c.Vincular(QStringLiteral("NOME"), nome);
    c.Vincular(QStringLiteral("TIPO"), TextoOuNulo(tipo));
    c.Vincular(QStringLiteral("ATIVO"), ativo ? QStringLiteral("S") : QStringLiteral("N"));
    c.Vincular(QStringLiteral("REF"), referencial);
    c.ExecutarUmaLinha();
    transacao.Confirmar();
}

void TArquivoRelatorioRapido::Excluir(int referencial, const QString &auditStr, const QString &chaveAuditoria)
{
    // Read before anything is deleted, since the audit text needs the name and the row will be
    // gone by then. If no such report exists, the name in the text is empty.
    const std::optional<TRelatorioRapido> relatorio = Ler(referencial);
    TTransacao transacao(FConexao);
    const TValoresSQL valores = {{QStringLiteral("REL"), referencial}};
    // Filter and item rows go before the report row they point to, so no step leaves them
    // referring to a deleted report.
    ExecutarSQL(FConexao, QStringLiteral("Delete from UVE_Relatorio_Rapido_Filtros Where ID_Relatorio_Rapido = :REL"),
                valores);
    ExecutarSQL(FConexao, QStringLiteral("delete from UVE_RELATORIO_RAPIDO_ITENS where REF_RELATORIO = :REL"), valores);
    TConsulta c(FConexao);
    c.Preparar(QStringLiteral("delete from UVE_RELATORIO_RAPIDO where REFERENCIAL = :REL"));
    c.Vincular(QStringLiteral("REL"), referencial);
    c.ExecutarUmaLinha();
    AuditarAcessoNoPrograma(chaveAuditoria, QStringLiteral("Formulário: ") + auditStr
                                                + QStringLiteral(" || Excluíu o Relatório Rápido ")
                                                + (relatorio ? relatorio->Nome : QString()));
    transacao.Confirmar();
}

void TArquivoRelatorioRapido::MoverItem(int referencialItem, int sentido)
{
    TTransacao transacao(FConexao);
    // Locking the item first fixes its position for the rest of the transaction; the new position
    // and the swap are both worked out from this reading.
    const std::optional<QVariantList> item =
        TravarLinha(FConexao, relrap::Itens, {QStringLiteral("REF_RELATORIO"), QStringLiteral("POSICAO")},
                    {{QStringLiteral("REFERENCIAL"), referencialItem}});
    if (!item)
        throw ERecusa(QStringLiteral("Erro"), QStringLiteral("Item do relatório não encontrado."));
    const int relatorio = InteiroOuZero(item->at(0));
    const int posicao = InteiroOuZero(item->at(1));
    // Just the sign of sentido counts: a negative value moves one place earlier, and anything
    // else, zero included, moves one place later.
    const int nova = posicao + (sentido < 0 ? -1 : 1);

    // The item before or after it in the report's order, locked before
    // either changes.
    TConsulta vizinho(FConexao);
    // The comparison includes the item's own position, so another item tied with it also counts as
    // a neighbour and the move is not refused. The lock suffix takes in all the report's other
    // rows on that side, not just the nearest.
    vizinho.Preparar(
        QStringLiteral("select REFERENCIAL, POSICAO from UVE_RELATORIO_RAPIDO_ITENS where REF_RELATORIO = :REL and "
                       "REFERENCIAL <> :ITEM and POSICAO %1 :POS")
            .arg(sentido < 0 ? QStringLiteral("<=") : QStringLiteral(">="))
        + TDialeto::DaConexao(FConexao).TravaLinha());
    vizinho.Vincular(QStringLiteral("REL"), relatorio);
    vizinho.Vincular(QStringLiteral("ITEM"), referencialItem);
    vizinho.Vincular(QStringLiteral("POS"), posicao);
    vizinho.Executar();
    int outro = 0;
    bool haVizinho = false;
    while (vizinho.Proximo()) {
        haVizinho = true;
        // The first row found at the target position is the one to swap with, and 0 means none was
        // found. With positions 1 and 3, moving the item at 3 earlier finds a neighbour but nobody
        // at 2, so it simply takes 2.
        if (InteiroOuZero(vizinho.Valor(1)) == nova && outro == 0)
            outro = InteiroOuZero(vizinho.Valor(0));
    }
    if (!haVizinho)
        throw ERecusa(QStringLiteral("Ordem"), sentido < 0 ? QStringLiteral("O item já é o primeiro do relatório.")
                                                           : QStringLiteral("O item já é o último do relatório."));
    const QString sql = QStringLiteral("update UVE_RELATORIO_RAPIDO_ITENS set POSICAO = :POS where REFERENCIAL = :REF");
    // The item is parked at -1 so that its old place is free before the neighbour takes it. For
    // item A at 3 and B at 2, moving A earlier sets A to -1, B to 3 and then A to 2. Writing the
    // new position straight away would put two items on one place for a moment.
    ExecutarSQL(FConexao, sql, {{QStringLiteral("POS"), -1}, {QStringLiteral("REF"), referencialItem}});
    if (outro != 0)
        ExecutarSQL(FConexao, sql, {{QStringLiteral("POS"), posicao}, {QStringLiteral("REF"), outro}});
    ExecutarSQL(FConexao, sql, {{QStringLiteral("POS"), nova}, {QStringLiteral("REF"), referencialItem}});
    transacao.Confirmar();
}

// Items sharing a position are ordered by field name, which keeps the result stable when positions
// repeat.
QList<TItemRelatorioRapido> TArquivoRelatorioRapido::Itens(int referencial) const
{
    TConsulta c(FConexao);
    c.Preparar(QStringLiteral("select REFERENCIAL, CAMPO, ASSOCIADO, POSICAO, CAMPO_EXTRA, TIPO from "
                              "UVE_RELATORIO_RAPIDO_ITENS where ( ref_relatorio = :referencial ) order by posicao, campo"));
    c.Vincular(QStringLiteral("referencial"), referencial);
    c.Executar();
    QList<TItemRelatorioRapido> itens;
    while (c.Proximo()) {
        TItemRelatorioRapido item;
        item.Referencial = InteiroOuZero(c.Valor(0));
        item.Campo = relrap::Texto(c.Valor(1));
        item.Associado = relrap::Texto(c.Valor(2)) == QLatin1String("S");
        item.Posicao = InteiroOuZero(c.Valor(3));
        item.CampoExtra = relrap::Texto(c.Valor(4));
        item.Tipo = InteiroOuZero(c.Valor(5));
        itens.append(item);
    }
    return itens;
}

// Filters by the type's description through a join, so an unregistered description gives an empty
// list here, whereas TipoFiltro throws for it.
QStringList TArquivoRelatorioRapido::ValoresFiltro(int referencial, const QString &tipoFiltro) const
{
    TConsulta c(FConexao);
    c.Preparar(QStringLiteral("select F.VALOR from UVE_RELATORIO_RAPIDO_FILTROS F join UVE_RELATORIO_RAPIDO_TP_FILTRO T "
                              "on T.ID_TP_FILTRO = F.ID_TP_FILTRO where F.ID_RELATORIO_RAPIDO = :REL and "
                              "T.DS_TP_FILTRO = :DS order by F.ID_CAMPO_FILTRO"));
    c.Vincular(QStringLiteral("REL"), referencial);
    c.Vincular(QStringLiteral("DS"), tipoFiltro);
    c.Executar();
    QStringList valores;
    while (c.Proximo())
        valores.append(relrap::Texto(c.Valor(0)));
    return valores;
}

QList<TValorFiltroRelatorio> TArquivoRelatorioRapido::TributosDescritos(int referencial) const
{
    QList<TValorFiltroRelatorio> tributos;
    TConsulta c(FConexao);
    // Prepared once and executed again for each code with a new value. A code without a row in the
    // table stays in the result with an empty description, so the list has one entry per stored
    // value, in stored order.
    c.Preparar(QStringLiteral("select DESCRICAO from ZEQ_TRIBUTOS where TRIBUTO = :T"));
    for (const QString &tributo : ValoresFiltro(referencial, relrap::TextoTributos)) {
        c.Vincular(QStringLiteral("T"), tributo);
        c.Executar();
        tributos.append({tributo, c.Proximo() ? relrap::Texto(c.Valor(0)) : QString()});
    }
    return tributos;
}

QList<TValorFiltroRelatorio> TArquivoRelatorioRapido::ContasDescritas(int referencial) const
{
    QList<TValorFiltroRelatorio> contas;
    TConsulta c(FConexao);
    // The same account can appear under several values of COMPETENCIA. The descending order with a
    // single Proximo picks the name from the latest one.
    c.Preparar(QStringLiteral("select NOME from ZEQ_PLANO_CONTAS where CONTA = :C order by COMPETENCIA desc"));
    for (const QString &conta : ValoresFiltro(referencial, relrap::TextoContas)) {
        bool numero = false;
        const int valor = conta.toInt(&numero);
        QString nome;
        // Values are stored as text, but CONTA is searched as a number. Text that is not a whole
        // number skips the query and is returned with an empty name instead of failing.
        if (numero) {
            c.Vincular(QStringLiteral("C"), valor);
            c.Executar();
            if (c.Proximo())
                nome = relrap::Texto(c.Valor(0));
        }
        contas.append({conta, nome});
    }
    return contas;
}

QList<TTipoRelatorioRapido> TArquivoRelatorioRapido::Tipos() const
{
    TConsulta c(FConexao);
    c.Preparar(QStringLiteral("select CHAVE, DESCRICAO from UVE_TABELAS_DESCRITIVAS where ID = 99 and ATIVA = 'S' "
                              "order by CHAVE"));
    c.Executar();
    QList<TTipoRelatorioRapido> tipos;
    while (c.Proximo())
        tipos.append({relrap::Texto(c.Valor(0)), relrap::Texto(c.Valor(1))});
    return tipos;
}

// Looks the report up by its number, whether active or not; Carregar tests Ativo itself, and
// Excluir needs the name of inactive reports too.
std::optional<TRelatorioRapido> TArquivoRelatorioRapido::Ler(int referencial) const
{
    TConsulta c(FConexao);
    c.Preparar(relrap::SQLColunasRelatorio + QStringLiteral("where REFERENCIAL = :REF"));
    c.Vincular(QStringLiteral("REF"), referencial);
    c.Executar();
    if (!c.Proximo())
        return std::nullopt;
    return relrap::LerRelatorio(c);
}

std::optional<TRelatorioCarregado> TArquivoRelatorioRapido::Carregar(int referencial, const QString &auditStr,
                                                                     const QString &chaveAuditoria) const
{
    const std::optional<TRelatorioRapido> relatorio = Ler(referencial);
    if (!relatorio)
        return std::nullopt;
    // The audit entry is written before the test for an inactive report, so asking for one is
    // recorded although nothing is returned. A number that matches no report leaves no entry.
    AuditarAcessoNoPrograma(chaveAuditoria, QStringLiteral("Formulário: ") + auditStr
                                                + QStringLiteral(" || Carregou o Relatório Rápido ") + relatorio->Nome);
    if (!relatorio->Ativo)
        return std::nullopt;
    TRelatorioCarregado carregado;
    carregado.Relatorio = *relatorio;
    carregado.Itens = Itens(referencial);
    carregado.Tributos = ValoresFiltro(referencial, relrap::TextoTributos);
    carregado.Contas = ValoresFiltro(referencial, relrap::TextoContas);
    return carregado;
}

QString CondicaoDoRelatorio(const TRelatorioRapido &relatorio, const TConstrutorDeFiltro &construtor)
{
    // The condition rows win over the stored text: when XMLFiltro has content, Filtro is not
    // looked at, even if the two differ.
    if (!relatorio.XMLFiltro.trimmed().isEmpty()) {
        TFiltroAtual filtro(construtor);
        filtro.CarregarXML(relatorio.XMLFiltro);
        return filtro.LinhaSQL();
    }
    // An empty result means no condition, and MontarRelatorioAvancado then adds none to its where
    // clause.
    if (relatorio.Filtro.trimmed().isEmpty())
        return QString();
    // The text goes into the statement as it was stored, without being rebuilt from rows, which is
    // why loading it is limited to administrators.
    if (!Info.SysAdmin)
        throw ERecusa(QStringLiteral("Carregar Filtro"),
                      QStringLiteral("Filtro antigo: somente administradores podem carregá-lo."));
    return relatorio.Filtro;
}

// ---- The schema check

void AtualizacaoRelatorioRapido(const QString &conexao)
{
    // Tested before any change, because the steps below open and commit transactions of their own
    // on this same connection.
    if (TransacaoAberta(conexao))
        throw ERecusa(QStringLiteral("Atenção!!!"),
                      QStringLiteral("Existe(m) tarefa(s) não concluida(s) que impede(m) a execução dessa tarefa."));
    // Each step first looks at the present schema, so the routine can run any number of times and
    // changes just what is lacking. The default 0 is the TIPO of register fields.
    if (!ExisteCampo(conexao, relrap::Itens, QStringLiteral("TIPO"))) {
        // A column that cannot be added leaves the table as it was, silently.
        try {
            TTransacao transacao(conexao);
            CreateTableField(conexao, relrap::Itens, QStringLiteral("TIPO"), QStringLiteral("INTEGER DEFAULT 0"));
            transacao.Confirmar();
        } catch (const EBancoDados &) {
        }
    }
    // A width of 30 or more is left alone. The longest name in the three field lists,
    // PARCELA_ORIGEM_DIFERENCA, has 24 characters, so it fits after the change.
    if (TamanhoCampoBD(conexao, relrap::Itens, QStringLiteral("CAMPO")) < 30) {
        TTransacao transacao(conexao);
        // A false result skips Confirmar, so the attempted change is not committed, and the
        // routine goes on to the next column.
        if (AlterTableField_BDE(conexao, relrap::Itens, QStringLiteral("CAMPO"), QStringLiteral("CHAR(30)")))
            transacao.Confirmar();
    }
    if (!ExisteCampo(conexao, relrap::Relatorios, QStringLiteral("XMLFILTRO"))) {
        TTransacao transacao(conexao);
        // The column type is asked of the dialect because databases name their long text type
        // differently.
        CreateTableField(conexao, relrap::Relatorios, QStringLiteral("XMLFILTRO"), TDialeto::DaConexao(conexao).TipoTextoLongo());
        transacao.Confirmar();
    }
}
