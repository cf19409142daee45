#include "PassosKOLT.h"

#include "AtualizaZEQ.h"
#include "CatalogoBanco.h"
#include "Excecoes.h"
#include "FuncoesDB.h"
#include "Parametros.h"
#include "ParametrosKolt.h"

#include <QFile>

// Steps 9.170 to 9.186 of the module.

static void passos170_InicializarRecursos()
{
    // The layouts the steps ship are resources of a static library:
    // registered once.
    static const bool registrado = [] {
        Q_INIT_RESOURCE(schema_passos);
        return true;
    }();
    Q_UNUSED(registrado);
}

namespace {

void passos170_IndiceOcorrencias()
{
    if (ExisteIndiceAvancado(AliasPadrao, QStringLiteral("UVE_OCORRENCIAS"),
                             QStringLiteral("DATA,ID_TP_OCORRENCIA,ID_OCORRENCIA"), 0, false)) {
        RegistrarAlteracaoIgnorada(QStringLiteral("CriarIndice"), QStringLiteral("UVE_OCORRENCIAS_IX4"),
                                   TAlteracaoIgnorada::TMotivo::Existe);
        return;
    }
    CriarIndiceKOLT(QStringLiteral("UVE_OCORRENCIAS_IX4"), QStringLiteral("UVE_OCORRENCIAS"),
                    QStringLiteral("DATA,ID_TP_OCORRENCIA,ID_OCORRENCIA"));
}

// 9.177: the order in which partner types join a new process follows the
// register's choice of who answers for a debt (TIPODEV: 0 the owner first,
// 1 the partner first). The three columns come in one statement; the rows
// still empty are filled, so that a run cut short between the columns and
// their values is finished here.
void passos170_TiposSocio()
{
    if (ExisteCampo(AliasPadrao, QStringLiteral("DRYX_SOCIOS_TP"), QStringLiteral("EXCLUSIVO")))
        RegistrarAlteracaoIgnorada(QStringLiteral("CreateTableField"), QStringLiteral("DRYX_SOCIOS_TP.EXCLUSIVO"),
                                   TAlteracaoIgnorada::TMotivo::Existe);
    else
        DefinicaoKOLT(QStringLiteral("ALTER TABLE dryx_socios_tp ADD exclusivo CHAR(1), ADD ordem_ajuizamento INTEGER, "
                                     "ADD todos CHAR(1)"));
    // Read here, not through the debt register's declaration
    // (TParametrosDividas): the schema stands below the debts, and a step
    // does to every database what it did when it was written.
    QString tipoDevedor = ParametroValor(QStringLiteral("TIPODEV"), QStringLiteral("IPTU"), QStringLiteral("0")).toString();
    if (tipoDevedor != QStringLiteral("1"))
        tipoDevedor = QStringLiteral("0");
    TransacaoPasso([&] {
        const int primeiro = tipoDevedor == QStringLiteral("0") ? 1 : 2;
        ComandoKOLT(QStringLiteral("UPDATE dryx_socios_tp SET exclusivo = 'N', todos = 'S', ordem_ajuizamento = CASE "
                                   "WHEN modulo <> 'IPTU' THEN 4 "
                                   "WHEN id_socio_tp = :PRIMEIRO THEN 1 "
                                   "WHEN id_socio_tp = :SEGUNDO THEN 2 "
                                   "WHEN id_socio_tp > 2 THEN 3 END "
                                   "WHERE exclusivo IS NULL"),
                    {{QStringLiteral("PRIMEIRO"), primeiro}, {QStringLiteral("SEGUNDO"), 3 - primeiro}});
    });
}

void passos170_Passo178()
{
    if (ExisteCampo(AliasPadrao, QStringLiteral("KOLT_INTIMACAO"), QStringLiteral("DS_ASSUNTO")))
        DefinicaoKOLT(QStringLiteral("ALTER TABLE KOLT_INTIMACAO ALTER COLUMN DS_ASSUNTO TYPE CHAR(250)"));
}

// 9.180: whether a debt is under an open seizure, as a field of the debt
// register.
void passos170_Passo180()
{
    TransacaoPasso([] {
        ComandoKOLT(QStringLiteral("UPDATE UVE_DICIONARIO_DADOS SET TE_PARAMETROS = :TE "
                                   "WHERE UPPER(TABELA) = 'KOLT_LDIVIDA' AND UPPER(NOME_CAMPO) = 'D073'"),
                    {{QStringLiteral("TE"),
                      QStringLiteral(";PENHORA; IIF((SELECT COUNT(*) FROM KOLT_PENHORA_DETALHE D "
                                     "JOIN KOLT_PENHORA P ON P.ID_PENHORA = D.ID_PENHORA "
                                     "WHERE D.ID_DIVIDA = :D000 AND P.ST_PENHORA = 0) > 0, \"S\", \"N\")")}});
    });
}

void passos170_Passo181()
{
    const QString tabela = QStringLiteral("kolt_peticionamento_tramitacao");
    // The keys are made when they are missing, whether or not the table was
    // new now.
    CriarTabelaKOLT(tabela, QStringLiteral("create table kolt_peticionamento_tramitacao ("
                                           "id_layout_peticao integer, id_motivo_tramitacao integer)"));
    CriarForeignKeyKOLT(tabela, QStringLiteral("id_layout_peticao"), QStringLiteral("kolt_pet_tram_FK_01"),
                        QStringLiteral("uve_relatorios_especificos"), QStringLiteral("referencial"));
    CriarForeignKeyKOLT(tabela, QStringLiteral("id_motivo_tramitacao"), QStringLiteral("kolt_pet_tram_FK_02"),
                        QStringLiteral("kolt_motivo_tramitacoes"), QStringLiteral("id_motivo_tramitacao"));
}

// 9.182: process numbers are kept as their digits.
void passos170_Passo182()
{
    if (!ExisteTabela(AliasPadrao, QStringLiteral("KOLT_EXECUCAO")))
        return;
    TransacaoPasso([] {
        ComandoKOLT(QStringLiteral("update kolt_execucao"
                                   " set processo_cnj = replace(replace(PROCESSO_CNJ, '-', ''), '.', '')"
                                   " where processo_cnj <> ''"
                                   " and (processo_cnj like '%-%'"
                                   "  or processo_cnj like '%.%')"));
    });
}

// 9.184: the layouts a new database ships are active, so that the lists of
// active layouts (the protest configuration's guide and CDA) offer them. A
// layout a clerk turned off keeps its 0.
void passos170_Passo184()
{
    if (!ExisteCampo(AliasPadrao, QStringLiteral("UVE_RELATORIOS_ESPECIFICOS"), QStringLiteral("ST_RELATORIO")))
        return;
    TransacaoPasso([] {
        ComandoKOLT(QStringLiteral("update UVE_RELATORIOS_ESPECIFICOS set ST_RELATORIO = 1"
                                   " where REFERENCIAL between 801 and 804 and MODULO = 'KOLT'"
                                   " and ST_RELATORIO is null"));
    });
}

// 9.183: the property's registry number, which the subpoena list shows, on
// databases whose property register predates it.
void passos170_Passo183()
{
    if (!ExisteTabela(AliasPadrao, QStringLiteral("DRYX_IMOVEIS"))
        || ExisteCampo(AliasPadrao, QStringLiteral("DRYX_IMOVEIS"), QStringLiteral("I051")))
        return;
    CriarCampoKOLT(QStringLiteral("DRYX_IMOVEIS"), QStringLiteral("I051"), QStringLiteral("VARCHAR(30)"));
}

// 9.185: a database without an update formula or a guide formula of the
// debt register gets one of each that charges every debt its own values and
// adds nothing, so that a guide can be issued (and an agreement calculated)
// from the first day; they become the guides' defaults where none is set. A
// database with formulas of its own keeps them and gets none.
struct passos170_TLinhaFormula
{
    const char *Resultado;
    const char *Expressao;
};

const passos170_TLinhaFormula passos170_Atualizacao[] = {
    {"P_MULTA", "I_Multa"},
    {"P_JUROS", "I_Juros"},
    {"P_CORRECAO", "I_Correcao"},
    {"P_GARE", "0"},
    {"P_GRU", "0"},
    {"P_HONORARIOS", "0"},
    {"P_CORRIGIDO", "I_Valor_Imposto + I_Valor_Taxa + I_Correcao"},
    {"P_JUROS_CONT", "0"},
};

// The guide's accounts are the agreement accounts of the debt's origin
// (principal, correction, fine, interest of IPTU 1, ISS 5, BLQ 9, others
// 13; the fee's principal 17).
const passos170_TLinhaFormula passos170_Guia[] = {
    {"V_CONTA", "Case(_Modulo = 'PONF'; 5; _Modulo = 'BLQ'; 9; _Modulo = 'IPTU'; 1; 13)"},
    {"I_CONTAS", "Array(V_CONTA; 17; V_CONTA + 1; V_CONTA + 2; V_CONTA + 3)"},
    {"I_CONTAS_VALOR", "Array(I_Valor_Imposto; I_Valor_Taxa; I_Correcao; I_Multa; I_Juros)"},
    {"P_MULTA", "I_Multa"},
    {"P_JUROS", "I_Juros"},
    {"P_CORRECAO", "I_Correcao"},
    {"P_CORRIGIDO", "I_Valor_Imposto + I_Valor_Taxa + I_Correcao"},
    {"P_TOTAL", "I_Valor_Imposto + I_Valor_Taxa + I_Multa + I_Juros + I_Correcao"},
    {"P_JUROS_CONT", "0"},
};

bool passos170_TemFormula(const QString &tipos)
{
    return ValorKOLT(QStringLiteral("select count(*) from UVE_FORMULAS_DE_CALCULO where MODULO = 'KOLT' and "
                                    "(upper(TABELA) = 'KOLT_LDIVIDA' or TABELA is null) and TIPO in (%1)")
                         .arg(tipos))
               .toInt()
           > 0;
}

// An agreement formula names the carnê type its agreements take: the
// shipped agreement type (20).
template <size_t N>
int passos170_Formula(const QString &nome, int tipo, const QVariant &tipoCarne,
                      const passos170_TLinhaFormula (&linhas)[N])
{
    const int codigo = int(getGeneratorValor(QStringLiteral("UVE_FORMULAS_DE_CALCULO_G01"), 1));
    ComandoKOLT(QStringLiteral("insert into UVE_FORMULAS_DE_CALCULO (CODIGO, MODULO, NOME, TIPO, COMPETENCIA, TABELA, "
                               "TIPO_CARNE, ATIVO) values (:CODIGO, 'KOLT', :NOME, :TIPO, '', 'KOLT_LDivida', "
                               ":TIPO_CARNE, 1)"),
                {{QStringLiteral("CODIGO"), codigo},
                 {QStringLiteral("NOME"), nome},
                 {QStringLiteral("TIPO"), tipo},
                 {QStringLiteral("TIPO_CARNE"), tipoCarne}});
    int ordem = 0;
    for (const passos170_TLinhaFormula &linha : linhas)
        ComandoKOLT(QStringLiteral("insert into UVE_FORMULA (REF_FORMULA_ITEM, CODIGO, ORDEM, RESULTADO, EXPRESSAO) "
                                   "values (:ITEM, :CODIGO, :ORDEM, :RESULTADO, :EXPRESSAO)"),
                    {{QStringLiteral("ITEM"), getGeneratorValor(QStringLiteral("UVE_FORMULA_G01"), 1)},
                     {QStringLiteral("CODIGO"), codigo},
                     {QStringLiteral("ORDEM"), ++ordem},
                     {QStringLiteral("RESULTADO"), QString::fromLatin1(linha.Resultado)},
                     {QStringLiteral("EXPRESSAO"), QString::fromLatin1(linha.Expressao)}});
    return codigo;
}

QVariant passos170_TipoAcordo()
{
    if (ValorKOLT(QStringLiteral("select count(*) from KOLT_TIPO_CARNE where REFERENCIAL = 20")).toInt() > 0)
        return 20;
    return QVariant(QMetaType(QMetaType::Int));
}

// The guides' default, when the clerk chose none. The parameter is
// declared at every start, after the upgrade: its row is made now.
void passos170_Padrao(const QString &parametro, int formula)
{
    DeclaraParametroModulo(parametro);
    if (ParametroValor(parametro, QStringLiteral("KOLT"), QStringLiteral("0")).toInt() <= 0)
        ParametroGrava(QStringLiteral("KOLT"), parametro, QString::number(formula));
}

void passos170_Passo185()
{
    TransacaoPasso([] {
        if (!passos170_TemFormula(QStringLiteral("2")))
            passos170_Padrao(QStringLiteral("FORMGUIE"),
                             passos170_Formula(QStringLiteral("Atualiz. sem acréscimos"), 2,
                                               QVariant(QMetaType(QMetaType::Int)), passos170_Atualizacao));
        if (!passos170_TemFormula(QStringLiteral("1, 4")))
            passos170_Padrao(QStringLiteral("FORMDIVA"),
                             passos170_Formula(QStringLiteral("Guia/acordo sem acréscimo"), 1, passos170_TipoAcordo(),
                                               passos170_Guia));
    });
}

// 9.186: a database without an initial-filing profile gets one, with a
// petition layout and a single CDA layout (files of layouts/ beside the
// steps, in the program's layout format), and the kit generation opens on
// it where no profile was chosen before; so a first filing kit can be
// generated before the attorneys design their own. A database with a
// profile of its own keeps it and gets none.
QByteArray passos170_Layout(const QString &arquivo)
{
    passos170_InicializarRecursos();
    QFile layout(QStringLiteral(":/schema/divida/layouts/") + arquivo);
    if (!layout.open(QIODevice::ReadOnly))
        throw EKoltErro(QStringLiteral("Não foi possível ler o layout %1.").arg(arquivo));
    return layout.readAll();
}

int passos170_InserirLayout(int tipo, const QString &descricao, const QString &aplicacao, const QString &arquivo)
{
    const int referencial =
        ValorKOLT(QStringLiteral("select coalesce(max(REFERENCIAL), 0) + 1 from UVE_RELATORIOS_ESPECIFICOS")).toInt();
    // Active, so that the profiles window offers it, where the database
    // keeps the layouts' activity.
    const bool situacao =
        ExisteCampo(AliasPadrao, QStringLiteral("UVE_RELATORIOS_ESPECIFICOS"), QStringLiteral("ST_RELATORIO"));
    ComandoKOLT(QStringLiteral("insert into UVE_RELATORIOS_ESPECIFICOS (REFERENCIAL, MODULO, TIPO, DESCRICAO, "
                               "APLICACAO, RELATORIO%1) values (:REFERENCIAL, 'KOLT', :TIPO, :DESCRICAO, "
                               ":APLICACAO, :RELATORIO%2)")
                    .arg(situacao ? QStringLiteral(", ST_RELATORIO") : QString(),
                         situacao ? QStringLiteral(", 1") : QString()),
                {{QStringLiteral("REFERENCIAL"), referencial},
                 {QStringLiteral("TIPO"), tipo},
                 {QStringLiteral("DESCRICAO"), descricao},
                 {QStringLiteral("APLICACAO"), aplicacao},
                 {QStringLiteral("RELATORIO"), passos170_Layout(arquivo)}});
    return referencial;
}

void passos170_Passo186()
{
    TransacaoPasso([] {
        if (ValorKOLT(QStringLiteral("select count(*) from KOLT_PETICIONA_PERFIS where ID_PERFIL > 0 and TP_PERFIL = 0"))
                .toInt()
            > 0)
            return;
        const int peticao = passos170_InserirLayout(
            1000, QStringLiteral("Petição Inicial de Execução Fiscal"),
            QStringLiteral("Petição inicial do processo de execução fiscal: partes, CDAs e valor da causa"),
            QStringLiteral("peticao_inicial.rel"));
        const int cda = passos170_InserirLayout(
            1001, QStringLiteral("Certidão de Dívida Ativa"),
            QStringLiteral("Certidão de dívida ativa de uma dívida: devedor, origem, inscrição e valores"),
            QStringLiteral("certidao_divida_ativa.rel"));
        const int perfil = int(getGeneratorValor(QStringLiteral("KOLT_PETICIONA_PERFIS_G01"), 1));
        ComandoKOLT(QStringLiteral("insert into KOLT_PETICIONA_PERFIS (ID_PERFIL, DS_PERFIL, TP_PERFIL) "
                                   "values (:ID, :DS, 0)"),
                    {{QStringLiteral("ID"), perfil}, {QStringLiteral("DS"), QStringLiteral("Petição inicial e CDA")}});
        ComandoKOLT(QStringLiteral("insert into KOLT_PETICIONA_PERFIS_INI (ID_PERFIL, ID_PETICAO, CDA_UNICO, ID_CDA) "
                                   "values (:ID, :PETICAO, 1, :CDA)"),
                    {{QStringLiteral("ID"), perfil}, {QStringLiteral("PETICAO"), peticao}, {QStringLiteral("CDA"), cda}});
        // The profile the kit generation opens on (setting 15).
        const QVariantMap config{{QStringLiteral("VL"), QString::number(perfil)}};
        const QVariant atual = ValorKOLT(QStringLiteral("select VL_CONFIG from KOLT_AJUIZAMENTO_CONFIG where ID_CONFIG = 15"));
        if (!atual.isValid())
            ComandoKOLT(QStringLiteral("insert into KOLT_AJUIZAMENTO_CONFIG (ID_CONFIG, VL_CONFIG) values (15, :VL)"),
                        config);
        else if (atual.toString().trimmed().toInt() <= 0)
            ComandoKOLT(QStringLiteral("update KOLT_AJUIZAMENTO_CONFIG set VL_CONFIG = :VL where ID_CONFIG = 15"), config);
    });
}

} // namespace

void PassosKOLT170(TCadeiaAlteracoes &cadeia)
{
    cadeia.Passo({9, 169}, {9, 170}, [] {}, [] { Atualiza_ZEQ(9, 38); });
    cadeia.Passo({9, 170}, {9, 171}, [] {}, [] { Atualiza_ZEQ(9, 37); });
    cadeia.Passo({9, 171}, {9, 172}, [] {}, [] { Atualiza_ZEQ(9, 41); });
    cadeia.Passo({9, 172}, {9, 173}, &passos170_IndiceOcorrencias);
    cadeia.Passo({9, 173}, {9, 174}, [] {}, [] { Atualiza_ZEQ(9, 43); });
    cadeia.Passo({9, 174}, {9, 175}, [] {}, [] { Atualiza_ZEQ(9, 44); });
    cadeia.Passo({9, 175}, {9, 176}, &CriarTabelasDJO184);
    cadeia.Passo({9, 176}, {9, 177}, &passos170_TiposSocio);
    cadeia.Passo({9, 177}, {9, 178}, &passos170_Passo178);
    cadeia.Passo({9, 178}, {9, 179}, [] {}, [] { Atualiza_ZEQ(9, 45); });
    cadeia.Passo({9, 179}, {9, 180}, &passos170_Passo180);
    cadeia.Passo({9, 180}, {9, 181}, &passos170_Passo181);
    cadeia.Passo({9, 181}, {9, 182}, &passos170_Passo182);
    cadeia.Passo({9, 182}, {9, 183}, &passos170_Passo183);
    cadeia.Passo({9, 183}, {9, 184}, &passos170_Passo184);
    cadeia.Passo({9, 184}, {9, 185}, &passos170_Passo185);
    cadeia.Passo({9, 185}, {9, 186}, &passos170_Passo186);
}
