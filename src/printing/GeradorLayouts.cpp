/*
 * Supplies the data sets whose fields a layout can use, one group for each kind of generator tab.
 * Most are opened with keys meant to match no row, since the columns are what counts, and the
 * forecasts use in-memory tables with fixed fields. Preparar has to run first: it loads the
 * module's dictionary information and opens the list of complementary registers, on which the tabs
 * and statements depend. DadosDoTipo and DadosComplementar then point the data sets at one kind
 * and return them. TB_Dados and TB_DadosGrid are shared between kinds, so a returned group holds
 * only until the next request.
 */
#include "GeradorLayouts.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "ConjuntoDados.h"
#include "Excecoes.h"
#include "Info.h"

#include <QStringList>

namespace {

// ---- Statements of the data sets

// The complementary registers of a module. A parent table belongs to the
// module its dictionary row names, except the technical register's tables:
// the businesses count as the services tax, the properties and addresses as
// the property tax.
const QString gerad_SQLSubDicionario = QStringLiteral(
    "SELECT CAST(100 + C.REFERENCIAL AS INTEGER) AS REFERENCIAL, C.DESCRICAO, 'DIC_' || C.TABELA AS TABELA "
    "FROM UVE_DICIONARIO_CADASTROS C "
    "WHERE (CASE "
    "  WHEN LOWER(C.TABELA_PAI) = 'dryx_mobiliario' THEN 'PONF' "
    "  WHEN LOWER(C.TABELA_PAI) IN ('dryx_imoveis', 'dryx_enderecos', 'dryx_logra', 'dryx_bairros') THEN 'IPTU' "
    "  ELSE (SELECT T.MODULO FROM UVE_DICIONARIO_TABELAS T WHERE LOWER(T.TABELA) = LOWER(C.TABELA_PAI)) "
    "END) = :MODULO "
    "ORDER BY C.REFERENCIAL");

// The fields of a register table the dictionary describes, in its order.
const QString gerad_SQLDicionario = QStringLiteral(
    "SELECT NOME_CAMPO, TIPO_DADO, ORDEM_GRID FROM UVE_DICIONARIO_DADOS "
    "WHERE UPPER(TABELA) = UPPER(:TABELA) ORDER BY NOME_CAMPO");

// The payment guide and its lines (kinds 7, 8 and 12; every tab but the
// register's starts TB_Dados as the guide).
const QString gerad_SQLGuia = QStringLiteral("SELECT P.* FROM ZEQ_LOTE_PARCELAS P WHERE P.REFERENCIAL = -999");
// The key is there to open the statement for its columns, not for rows; the other negative keys
// below serve the same end.
const QString gerad_SQLGuiaDetalhes =
    QStringLiteral("SELECT D.* FROM ZEQ_LOTE_PARCELAS_DET D WHERE D.REFERENCIAL = -999");

// This kind offers the execution's key alone, through both the grid and the main data set.
const QString gerad_SQLExecucao = QStringLiteral("SELECT ID_EXECUCAO FROM KOLT_EXECUCAO WHERE ID_EXECUCAO = -1");

const QString gerad_SQLPenhora =
    QStringLiteral("select gp.id_penhora, gp.nr_penhora, gp.ano_penhora, gp.st_penhora from kolt_penhora gp "
                   "where gp.id_penhora = -1");

// The constant zeros declare number columns that none of the joined tables supplies, under the
// names a layout uses. D000 identifies a debt, so asking for a null one leaves the result without
// rows.
const QString gerad_SQLCancelamento = QStringLiteral(
    "SELECT C.REFERENCIAL AS NUMACORDO, C.REFERENCIAL_DADOS AS NUMINSCRICAODIV, C.PROCESSO, "
    "A.D019 AS INSCRICAO_ORIGEM, A.D001 AS ORIGEM, A.D002 AS LIVRO, A.D004 AS ANOCOBRANCA, "
    "A.D006 AS INSCRICAO_DIVIDA, A.D007 AS AVISO_ORIGEM, A.D022 AS DTACORDO, 0 AS TOTALPARCELAS, "
    "0 AS PARCELASPAGAS, P.VALOR AS VALOR_PARCELAS, P.VLR_PAGO AS VALOR_PARCELAS_PAGAS, "
    "P.DATA_PAGTO AS ULTIMO_PAGAMENTO, 0 AS VALOR_DEVIDO, 0 AS PARCELASATRASADAS "
    "FROM KOLT_LDIVIDA A "
    "LEFT JOIN KOLT_CARNES C ON A.D000 = C.REFERENCIAL_DADOS "
    "LEFT JOIN KOLT_PARCELAS P ON P.REFERENCIAL_CARNE = C.REFERENCIAL "
    "WHERE A.D000 IS NULL");

// The batch item leads and the debt is joined to it, so an item whose debt is missing would still
// give a row, with the debt's columns null.
const QString gerad_SQLNotificacao = QStringLiteral(
    "SELECT D.D000, D.D010, D.D034, D.D035, D.D036, D.D004, D.D045, D.D029, "
    "LI.ID_NOTIFICACAO_GERADA, LI.ID_NOTIFICACAO_LOTE_ITEM, LI.MODULO, LI.ID_LOTE, LI.ID_DEVEDOR, "
    "LI.INSCRICAO_ORIGEM "
    "FROM KOLT_NOTIFICACAO_LOTE_ITEM LI "
    "LEFT JOIN KOLT_LDIVIDA D ON LI.ID_DIVIDA = D.D000 "
    "WHERE LI.ID_LOTE = -99");

const QString gerad_SQLNotificacaoConfig =
    QStringLiteral("SELECT SEQ_NUM, SEQ_ANO FROM KOLT_NOTIFICACOES_GERADAS WHERE LOTE = -99");

// The condition is never true, so this always opens empty; the alias makes the field's name ID.
const QString gerad_SQLSequencia = QStringLiteral("SELECT ID_SEQUENCIA AS ID FROM ROJ_SEQUENCIA WHERE 0=1");

// The document is reduced to a 0 or 1 flag, so its content isn't fetched, and the cast gives the
// flag a fixed type.
const QString gerad_SQLCertidao = QStringLiteral(
    "SELECT REFERENCIAL, REF_ORIGEM, TIPO, NUMERO, ANO, DATA, USUARIO, "
    "CAST(CASE WHEN DOCUMENTO IS NULL THEN 0 ELSE 1 END AS SMALLINT) AS CERTIDAO_GERADA, "
    "MODULO, COD_CERTIDAO, DIAS_VALIDADE, REF_DOCUMENTO_TIPO "
    "FROM UVE_DOCUMENTOS_EMISSAO WHERE REFERENCIAL = :id_certidao");

// ---- Fields of the in-memory data sets

struct gerad_Campo
{
    // Plain pointers to text literals, which live as long as the program; text built at run time
    // must not be put here.
    const char *Nome;
    QMetaType::Type Tipo;
    // Length in characters, given for text fields; it stays 0 for the other types.
    int Tamanho = 0;
    // A null pointer means no label of its own; gerad_DefinirCampos then passes an empty text.
    const char *Rotulo = nullptr;
};

constexpr QMetaType::Type gerad_Inteiro = QMetaType::Int;
constexpr QMetaType::Type gerad_Real = QMetaType::Double;
constexpr QMetaType::Type gerad_Texto = QMetaType::QString;
constexpr QMetaType::Type gerad_Data = QMetaType::QDate;
constexpr QMetaType::Type gerad_DataHora = QMetaType::QDateTime;

// One in-memory data set: the name it is created with and its fields in order.
struct gerad_Tabela
{
    const char *Nome;
    QList<gerad_Campo> Campos;
};

// Agreement forecast over debts (kind 22).
const QList<gerad_Tabela> &gerad_PrevisaoDivida()
{
    // The constructor picks these tables by position (0, 1 and 2), so their order must not change
    // without changing it there. The list is built on the first call and then shared.
    static const QList<gerad_Tabela> tabelas = {
        {"MD_Impressao",
         {{"D000", gerad_Inteiro}, {"D009", gerad_Real}, {"D035", gerad_Real}, {"D034", gerad_Real},
          {"D036", gerad_Real}, {"D038", gerad_Real}, {"FRAPAG", gerad_Real, 0, "Fração Paga"},
          {"ADITAMENTOS", gerad_Real}, {"D010", gerad_Real}, {"TOTAL", gerad_Real}, {"D001", gerad_Texto, 4},
          {"D019", gerad_Texto, 20}, {"TRIBUTO", gerad_Texto, 35}, {"D004", gerad_Texto, 6},
          {"D025", gerad_DataHora}, {"D045", gerad_Texto, 8}, {"D013", gerad_Texto, 60},
          {"ID_EXECUCAO", gerad_Inteiro}, {"D043", gerad_Texto, 30}, {"P016", gerad_Inteiro},
          {"ENDERECO", gerad_Texto, 60}, {"BAIRRO", gerad_Texto, 30}, {"CIDADE", gerad_Texto, 60},
          {"ESTADO", gerad_Texto, 2}, {"D016", gerad_Texto, 1}, {"STATUSPENHORA", QMetaType::Short},
          {"LOTEPENHORA", gerad_Texto, 15}, {"D014", gerad_DataHora, 0, "Data de Inscrição na Dívida"},
          {"ANTECESSORA", gerad_Texto, 20}, {"SUCESSORA", gerad_Texto, 20}}},
        {"MD_Vencimento",
         {{"Dia_Semana", gerad_Texto, 15}, {"Vencimento", gerad_Data, 0, "Data"}, {"Parcela", gerad_Inteiro},
          {"Valor", gerad_Real}, {"ValorOriginal", gerad_Real}, {"Cod_Formula", gerad_Inteiro}}},
        {"TB_MemPrevia",
         {{"Referencial", gerad_Inteiro}, {"Parcelas", gerad_Inteiro}, {"Valor", gerad_Real},
          {"Total", gerad_Real}}},
    };
    return tabelas;
}

// Shortens long runs of number fields, which carry neither a length nor a label.
QList<gerad_Campo> gerad_Reais(std::initializer_list<const char *> nomes)
{
    QList<gerad_Campo> campos;
    for (const char *nome : nomes)
        campos.append({nome, gerad_Real});
    return campos;
}

// Agreement forecast within an execution (kind 13).
const QList<gerad_Tabela> &gerad_PrevisaoExecucao()
{
    // Field lists used by more than one table below; a change here reaches all of those tables.
    static const QList<gerad_Campo> vencimentos = {{"Dia_Semana", gerad_Texto, 15},
                                                    {"Vencimento", gerad_Data},
                                                    {"Parcela", gerad_Inteiro},
                                                    {"Valor", gerad_Real}};
    static const QList<gerad_Campo> previa = {{"QTD", gerad_Inteiro}, {"Parcelas", gerad_Inteiro},
                                               {"Valor", gerad_Real}};
    static const QList<gerad_Campo> impressao = {{"QTD", gerad_Inteiro},      {"Valor", gerad_Real},
                                                  {"ValorOriginal", gerad_Real}, {"Parcela", gerad_Inteiro},
                                                  {"Vencimento", gerad_Data},  {"Selecionado", QMetaType::Bool}};
    // The lambda runs once, on the first call. The longer lists are put together in pieces because
    // runs of number fields come from gerad_Reais between fields of other types; the order of the
    // additions is the order of the fields.
    static const QList<gerad_Tabela> tabelas = [] {
        QList<gerad_Campo> diversos = {{"titulo", gerad_Texto, 100}, {"responsavel", gerad_Texto, 255}};
        diversos += gerad_Reais({"guiagare", "primeiragare", "rateiogare", "guiatramit", "primeiratramit",
                                  "rateiotramit", "guiahono", "primeirahono", "rateiohono", "gare", "tramitacao",
                                  "honorario", "guia", "primeira", "rateio", "total", "totalavista"});
        diversos += {{"parcelas_selecionadas", gerad_Inteiro}, {"codFormula", gerad_Inteiro},
                     {"NomeFormula", gerad_Texto, 25}};

        QList<gerad_Campo> execucao = {{"temacordiv", gerad_Inteiro}, {"vara", gerad_Inteiro},
                                        {"id_execucao", gerad_Inteiro}, {"pr_execucao", gerad_Texto, 20},
                                        {"pr_execucao_ano", gerad_Inteiro}, {"pt_forum", gerad_Inteiro},
                                        {"pt_forum_ano", gerad_Inteiro}, {"id_lote", gerad_Inteiro}};
        execucao += gerad_Reais({"vl_ajuizado", "vl_ajuizado_multa", "vl_ajuizado_juros", "vl_ajuizado_correcao"});
        execucao += {{"sequencia", gerad_Inteiro}, {"sequencia_ano", gerad_Inteiro}, {"protocolo", gerad_Texto, 15},
                     {"processo", gerad_Texto, 25}, {"numsequencia", gerad_Texto, 15}, {"id_mestre", gerad_Inteiro},
                     {"contribuinte", gerad_Texto, 60}, {"p016", gerad_Inteiro}};
        execucao += gerad_Reais({"vl_inicial", "vl_multa", "vl_juros", "vl_correcao", "vl_atualizado"});

        QList<gerad_Campo> quImpressao = {{"modulo", gerad_Texto, 4}, {"inscricao", gerad_Texto, 20},
                                           {"ida", gerad_Inteiro}, {"refdivida", gerad_Inteiro}};
        quImpressao += gerad_Reais({"valorinicial", "valormulta", "valorjuros", "valorcorrecao"});
        quImpressao += {{"anocobranca", gerad_Texto, 6}, {"anodebito", gerad_Texto, 8},
                        {"dtatualizacao", gerad_Data},  {"valoratual", gerad_Real},
                        {"processo", gerad_Texto, 25}};

        // Worked on a copy, so that only tbm_Vencimentos gains ValorOriginal while the other two
        // due-date tables keep the shared list.
        QList<gerad_Campo> vencimentosOriginal = vencimentos;
        vencimentosOriginal.append({"ValorOriginal", gerad_Real});

        // This order is also the order in which DadosDoTipo returns the tables of this kind.
        return QList<gerad_Tabela>{
            {"tbm_Previa", {{"Parcelas", gerad_Inteiro}, {"Valor", gerad_Real}}},
            {"tbm_PreviaGare", previa},
            {"tbm_PreviaTramitacoes", previa},
            {"tbm_Vencimentos", vencimentosOriginal},
            {"tbm_VencimentosGare", vencimentos},
            {"tbm_VencimentosTramitacoes", vencimentos},
            {"QU_Endereco",
             {{"D000", gerad_Inteiro}, {"D001", gerad_Texto, 4}, {"Endereco", gerad_Texto, 60},
              {"Bairro", gerad_Texto, 30}, {"Cidade", gerad_Texto, 60}, {"Estado", gerad_Texto, 2}}},
            {"tbm_DadosDiversos", diversos},
            {"Qu_ExecucaoImp", execucao},
            {"quImpressao", quImpressao},
            {"TBM_ImpressaoRel", impressao},
            {"TBM_ImpressaoRelHono", impressao},
        };
    }();
    return tabelas;
}

// Only declares the fields. The tables become active later, through CriarDados, which is why the
// constructor can do this for every one of them at little cost.
void gerad_DefinirCampos(TConjuntoDados &dados, const QList<gerad_Campo> &campos)
{
    for (const gerad_Campo &c : campos) {
        const QString nome = QString::fromUtf8(c.Nome);
        dados.AdicionarCampo(NovoCampo(nome, c.Tipo, c.Rotulo ? QString::fromUtf8(c.Rotulo) : QString(), true,
                                       c.Tamanho));
    }
}

// The kind of a dictionary field: the low four bits of TIPO_DADO, a null
// counting as a plain field (the dictionary's own reading). Kinds 4 (a
// value a statement of its own computes) and 5 (a decoration of the edit
// page) are no columns of the table.
bool gerad_ColunaDaTabela(const QVariant &tipoDado)
{
    // The higher bits don't matter: 20 & 15 is 4 and 21 & 15 is 5, so both are left out, while 16
    // & 15 is 0 and stays.
    const int tipo = tipoDado.isNull() ? 0 : (tipoDado.toInt() & 15);
    return tipo != 4 && tipo != 5;
}

// "SELECT <campos> FROM <tabela> WHERE <chave> = <valor>"; without any
// field the key column alone, so the statement stays valid.
QString gerad_Selecao(const QString &campos, const QString &tabela, const QString &chave, int valor)
{
    // The three texts go in with one arg call, so a place mark inside one of them isn't filled by
    // the next; the number then takes the place that is left.
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3 = %4")
        .arg(campos.isEmpty() ? NomeSQL(chave) : campos, NomeSQL(tabela), NomeSQL(chave))
        .arg(valor);
}

} // namespace

// The ampersand in a caption marks its shortcut letter. Each fixed kind listed here needs a case
// in DadosDoTipo, which throws for a kind it doesn't know.
QList<TAbaGerador> AbasGeradorLayouts(bool comComplementares)
{
    using namespace TiposGerador;
    QList<TAbaGerador> abas = {
        {QStringLiteral("&Carnê"), Carne},
        {QStringLiteral("C&adastro"), Cadastro},
        {QStringLiteral("&Base de Dados"), BaseDados},
        {QStringLiteral("&Guia de Quitação"), GuiaQuitacao},
        {QStringLiteral("G&uia de Agrupamento de Parcelas"), GuiaAgrupamento},
        {QStringLiteral("Processo de E&xecução"), ProcessoExecucao},
        {QStringLiteral("Pre&visão de Acordo (Dívida)"), PrevisaoDivida},
        {QStringLiteral("Pr&evisão de Acordo (Execução)"), PrevisaoExecucao},
        {QStringLiteral("Guia de Depósito &Judicial"), DepositoJudicial},
        {QStringLiteral("Notificação"), Notificacao},
        {QStringLiteral("Projeção de Pen&hora"), ProjecaoPenhora},
        {QStringLiteral("No&tificação de Cancelamento"), NotificacaoCancelamento},
        {QStringLiteral("Cert&idão Cadastral"), CertidaoCadastral},
    };
    // This tab stands for all the complementary registers. Its data comes from DadosComplementar,
    // under the register's own kind, and not from DadosDoTipo.
    if (comComplementares)
        abas.append({QStringLiteral("Cadastros Co&mplementares"), Complementar});
    return abas;
}

// Builds the column list of a select from the dictionary. AGrade keeps only the fields meant for
// the grid. The result is empty when the dictionary describes no usable field, a case
// gerad_Selecao covers with the key column.
QString getCampos(const QString &ATabela, bool AGrade)
{
    QStringList campos;
    // The execution key goes first whenever the table has it, even if the dictionary doesn't
    // describe it or leaves it out of the grid.
    if (ExisteCampo(AliasPadrao, ATabela, QStringLiteral("ID_EXECUCAO")))
        campos.append(QStringLiteral("ID_Execucao"));
    TConsulta c(AliasPadrao);
    c.Preparar(gerad_SQLDicionario);
    c.Vincular(QStringLiteral("TABELA"), ATabela);
    c.Executar();
    while (c.Proximo()) {
        if (!gerad_ColunaDaTabela(c.Valor(QStringLiteral("TIPO_DADO"))))
            continue;
        // A null order reads as 0, so a field without a grid position is left out as well.
        if (AGrade && c.Valor(QStringLiteral("ORDEM_GRID")).toInt() <= 0)
            continue;
        const QString nome = NomeSQL(c.Valor(QStringLiteral("NOME_CAMPO")).toString().trimmed());
        // Already added above if the table has it; a second mention would give the select the same
        // column twice. The line break after each name only splits a long statement over several
        // lines, as SQL treats it as a blank.
        if (nome.compare(QStringLiteral("ID_EXECUCAO"), Qt::CaseInsensitive) != 0)
            campos.append(nome + u'\n');
    }
    return campos.join(QStringLiteral(", "));
}

// ---- TGeradorLayouts

TGeradorLayouts::TGeradorLayouts(const QString &AModulo, QObject *dono)
    : QObject(dono)
    , FModulo(AModulo.isEmpty() ? Info.Modulo : AModulo)
{
    // Every data set exists from here to the end of the object, so the pointers given out in a
    // TDadosLayout stay the same and only the statements behind them change.
    Query = Novo(QStringLiteral("Query"));
    TB_Dados = Novo(QStringLiteral("TB_Dados"));
    TB_DadosGrid = Novo(QStringLiteral("TB_DadosGrid"));
    TB_Detalhes = Novo(QStringLiteral("TB_Detalhes"));
    qrySubDicionario = Novo(QStringLiteral("qrySubDicionario"));
    mdtRelatorio = Novo(QStringLiteral("mdtRelatorio"));
    mdtConfig = Novo(QStringLiteral("mdtConfig"));
    qryCertidao = Novo(QStringLiteral("qryCertidao"));

    QList<TConjuntoDados *> previsaoDivida;
    for (const gerad_Tabela &t : gerad_PrevisaoDivida()) {
        TConjuntoDados *dados = Novo(QString::fromUtf8(t.Nome));
        gerad_DefinirCampos(*dados, t.Campos);
        previsaoDivida.append(dados);
    }
    // Relies on the order of the tables in gerad_PrevisaoDivida.
    MD_Impressao = previsaoDivida.at(0);
    MD_Vencimento = previsaoDivida.at(1);
    TB_MemPrevia = previsaoDivida.at(2);
    // These tables have no members of their own; the list is the only way to them.
    for (const gerad_Tabela &t : gerad_PrevisaoExecucao()) {
        TConjuntoDados *dados = Novo(QString::fromUtf8(t.Nome));
        gerad_DefinirCampos(*dados, t.Campos);
        TabelasPrevisaoExecucao.append(dados);
    }

    // Statements are only assigned here; nothing is opened before Preparar. This is the one place
    // where the register list gets its statement and module, so an object serves a single module
    // for its whole life.
    qrySubDicionario->DefinirSQL(gerad_SQLSubDicionario);
    qrySubDicionario->DefinirParametro(QStringLiteral("MODULO"), FModulo);
    TB_Detalhes->DefinirSQL(gerad_SQLGuiaDetalhes);
    mdtRelatorio->DefinirSQL(gerad_SQLNotificacao);
    mdtConfig->DefinirSQL(gerad_SQLNotificacaoConfig);
    qryCertidao->DefinirSQL(gerad_SQLCertidao);
    // Bound once; DadosDoTipo reopens the data set without setting the parameter again.
    qryCertidao->DefinirParametro(QStringLiteral("id_certidao"), -1);
}

TGeradorLayouts::~TGeradorLayouts() = default;

// Passes this object as the owner of the new data set, and nothing here deletes one by hand.
TConjuntoDados *TGeradorLayouts::Novo(const QString &nome)
{
    return new TConjuntoDados(nome, this);
}

// Swaps the statement of a data set that may be open, so it is closed first and opened again last.
// Whatever rows and position it had are lost.
void TGeradorLayouts::Reabrir(TConjuntoDados &dados, const QString &sql)
{
    dados.Fechar();
    dados.DefinirSQL(sql);
    dados.Abrir();
}

// Can be called again to refresh everything. Abas, DadosDoTipo and DadosComplementar give useful
// results only after it.
void TGeradorLayouts::Preparar()
{
    qrySubDicionario->Fechar();
    qrySubDicionario->Abrir();
    // Must come before SQLGradePrincipal, which takes the main table and its key from this
    // information.
    FDicInfo = DicCamposLink(FModulo);
    // The guide kinds in DadosDoTipo use this data set as it is left here, without opening it
    // again.
    Reabrir(*TB_Detalhes, gerad_SQLGuiaDetalhes);
    Reabrir(*TB_Dados, gerad_SQLGuia);
    Reabrir(*TB_DadosGrid, SQLGradePrincipal());
}

// Before Preparar the register list is closed and the answer is false, so the complementary tab
// doesn't show.
bool TGeradorLayouts::TemComplementares() const
{
    return qrySubDicionario->Ativo() && qrySubDicionario->Quantidade() > 0;
}

QList<TAbaGerador> TGeradorLayouts::Abas() const
{
    return AbasGeradorLayouts(TemComplementares());
}

// Used both to open the grid and, in DadosDoTipo, to find out whether the grid still holds the
// main register; the text must therefore come out the same for the same dictionary.
QString TGeradorLayouts::SQLGradePrincipal() const
{
    return gerad_Selecao(getCampos(FDicInfo.Tabela_Principal, true), FDicInfo.Tabela_Principal,
                          FDicInfo.Campo_Principal_Link, -1);
}

// Takes all the columns of the table, without asking the dictionary which of them are described.
void TGeradorLayouts::AbrirQuery(const QString &tabela, const QString &chave)
{
    Reabrir(*Query, QStringLiteral("select * from %1 where %2 = -1").arg(NomeSQL(tabela), NomeSQL(chave)));
}

// A table that is already active is left alone, so the rows it holds survive a change of tab.
void TGeradorLayouts::AbrirMemoria(const QList<TConjuntoDados *> &lista)
{
    for (TConjuntoDados *dados : lista) {
        if (!dados->Ativo())
            dados->CriarDados();
    }
}

// Sets the shared data sets to a common start, then lets the case for the kind change what it
// needs. Unico is filled when the kind has one data set and Lista when it has several.
TDadosLayout TGeradorLayouts::DadosDoTipo(int ATipo)
{
    using namespace TiposGerador;
    // Done for every kind, so that what the previous tab left in TB_Dados can't show through. Some
    // cases below point it elsewhere again.
    if (ATipo == Cadastro)
        Reabrir(*TB_Dados, gerad_Selecao(getCampos(FDicInfo.Tabela_Principal, false), FDicInfo.Tabela_Principal,
                                          FDicInfo.Campo_Principal_Link, -999));
    else
        Reabrir(*TB_Dados, gerad_SQLGuia);
    // Only Carne and BaseDados open it again; for the other kinds it stays closed.
    Query->Fechar();

    TDadosLayout dados;
    switch (ATipo) {
    case Carne:
        AbrirQuery(FDicInfo.Tabela_Carnes, QStringLiteral("Referencial"));
        dados.Unico = Query;
        break;
    case Cadastro:
        // Another tab may have pointed the grid data set elsewhere.
        if (TB_DadosGrid->SQL() != SQLGradePrincipal())
            Reabrir(*TB_DadosGrid, SQLGradePrincipal());
        // The order in the list is not the same for all kinds: the main data set leads here, while
        // the grid leads for ProcessoExecucao.
        dados.Lista = {TB_Dados, TB_DadosGrid};
        break;
    case BaseDados:
        AbrirQuery(FDicInfo.Tabela_Dados, FDicInfo.Campo_Dados_Link);
        dados.Unico = Query;
        break;
    // Nothing to open: TB_Dados was set to the guide above and TB_Detalhes has been open since
    // Preparar.
    case GuiaQuitacao:
    case GuiaAgrupamento:
    case DepositoJudicial:
        dados.Lista = {TB_Detalhes, TB_Dados};
        break;
    case ProcessoExecucao:
        // Takes the grid away from the main register; the Cadastro case notices the different
        // statement and restores it.
        Reabrir(*TB_DadosGrid, gerad_SQLExecucao);
        Reabrir(*TB_Dados, gerad_SQLExecucao);
        dados.Lista = {TB_DadosGrid, TB_Dados};
        break;
    case PrevisaoDivida:
        dados.Lista = {MD_Impressao, MD_Vencimento, TB_MemPrevia};
        AbrirMemoria(dados.Lista);
        break;
    case PrevisaoExecucao:
        dados.Lista = TabelasPrevisaoExecucao;
        for (TConjuntoDados *tabela : TabelasPrevisaoExecucao) {
            // Without this test each visit to the tab would add another row.
            if (tabela->Ativo())
                continue;
            // One row of nulls, as the printing routine's own data sets
            // hold before the forecast fills them.
            tabela->CriarDados();
            // The row is added with no field set and then stored.
            tabela->Adicionar();
            tabela->Gravar();
        }
        break;
    case Notificacao:
        Reabrir(*mdtRelatorio, gerad_SQLNotificacao);
        Reabrir(*mdtConfig, gerad_SQLNotificacaoConfig);
        dados.Lista = {mdtRelatorio, mdtConfig};
        break;
    case ProjecaoPenhora:
        // Replaces the guide that was opened at the top; the cancellation and certificate kinds do
        // the same.
        Reabrir(*TB_Dados, gerad_SQLPenhora);
        dados.Unico = TB_Dados;
        break;
    case NotificacaoCancelamento:
        Reabrir(*TB_Dados, gerad_SQLCancelamento);
        dados.Unico = TB_Dados;
        break;
    case CertidaoCadastral:
        Reabrir(*TB_Dados, gerad_SQLSequencia);
        Reabrir(*qryCertidao, gerad_SQLCertidao);
        dados.Lista = {TB_Dados, qryCertidao};
        break;
    // Reached by Complementar and any unknown number. By then TB_Dados has already been reset and
    // Query closed.
    default:
        throw EErroFaixa(QStringLiteral("O gerador de layouts não tem a aba do tipo %1.").arg(ATipo));
    }
    return dados;
}

// ATipo is the number the register list computes, 100 plus the register's own: register 7 is asked
// for as 107.
TDadosLayout TGeradorLayouts::DadosComplementar(int ATipo)
{
    // The search runs only on an open list. It also moves the list to the row found, which is
    // where the table name is read from next.
    if (!qrySubDicionario->Ativo()
        || !qrySubDicionario->Localizar(QStringLiteral("REFERENCIAL"), ATipo))
        throw EErroFaixa(QStringLiteral("O módulo não tem o cadastro complementar do tipo %1.").arg(ATipo));
    // The name comes with the DIC_ prefix from the register list, and getCampos looks up the
    // dictionary under that same prefixed name.
    const QString tabela = NomeSQL(qrySubDicionario->Valor(QStringLiteral("TABELA")).toString().trimmed());
    // The main data set shows every column, while the grid below shows only those the dictionary
    // gives a grid position.
    Reabrir(*TB_Dados, QStringLiteral("SELECT D.* FROM %1 D WHERE D.REFERENCIAL = -999").arg(tabela));
    Reabrir(*TB_DadosGrid, gerad_Selecao(getCampos(tabela, true), tabela, QStringLiteral("Referencial"), -1));
    TDadosLayout dados;
    dados.Lista = {TB_DadosGrid, TB_Dados};
    return dados;
}

// Closes only the data set that reads whole tables. The others stay open because later requests
// count on it: TB_Detalhes for the guide kinds and the register list for the complementary ones.
void TGeradorLayouts::Fechar()
{
    Query->Fechar();
}
