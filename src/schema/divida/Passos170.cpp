#include "PassosKOLT.h"

#include "AtualizaZEQ.h"
#include "CatalogoBanco.h"
#include "FuncoesDB.h"
#include "Parametros.h"
#include "ParametrosKolt.h"

// Steps 9.170 to 9.183 of the module.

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
}
