#include "PassosKOLT.h"

#include "AtualizaZEQ.h"
#include "Banco.h"
#include "CatalogoBanco.h"
#include "FuncoesTexto.h"
#include "Parametros.h"

#include <QByteArray>
#include <QList>
#include <QPair>

// Steps 9.150 to 9.159 of the module.

namespace {

const QString passos150_Modulo = QStringLiteral("KOLT");

// 9.150: what happened to each protested debt. The insert time is the
// server's clock at each insert: PostgreSQL's 'now' would be read once,
// when the table is created, so there the default is localtimestamp. The
// keys and the trigger are made when they are missing, whether or not the
// table was new now.
void passos150_LogProtesto()
{
    CriarGeneratorKOLT(QStringLiteral("KOLT_PROTESTO_LOG_G01"));
    const QString tabela = QStringLiteral("KOLT_PROTESTO_LOG");
    const QString agora = PostgresKOLT() ? QStringLiteral("localtimestamp") : QStringLiteral("'NOW'");
    CriarTabelaKOLT(tabela, QStringLiteral("CREATE TABLE KOLT_PROTESTO_LOG (REFERENCIAL INTEGER NOT NULL, "
                                           "DATA TIMESTAMP DEFAULT %1 NOT NULL, ID_USUARIO INTEGER NOT NULL, "
                                           "ID_PROTESTO INTEGER NOT NULL, ID_DIVIDA INTEGER NOT NULL, "
                                           "ID_PROTESTO_DIVIDA INTEGER NOT NULL, TP_OCORRENCIA VARCHAR(1), "
                                           "ID_LOTE INTEGER, ID_SEQUENCIA INTEGER, HISTORICO %2, "
                                           "CONSTRAINT PK_KOLT_PROTESTO_LOG PRIMARY KEY (REFERENCIAL))")
                                .arg(agora, TipoTextoKOLT()));
    CriarForeignKeyKOLT(tabela, QStringLiteral("ID_DIVIDA"), QStringLiteral("KOLT_PROTESTO_LOG_FK01"),
                        QStringLiteral("KOLT_LDIVIDA"), QStringLiteral("D000"));
    CriarForeignKeyKOLT(tabela, QStringLiteral("ID_USUARIO"), QStringLiteral("KOLT_PROTESTO_LOG_FK02"),
                        QStringLiteral("UVE_USUARIOS"), QStringLiteral("CODIGO_USUARIO"));
    CriarForeignKeyKOLT(tabela, QStringLiteral("ID_PROTESTO"), QStringLiteral("KOLT_PROTESTO_LOG_FK03"),
                        QStringLiteral("KOLT_PROTESTO"), QStringLiteral("ID_PROTESTO"));
    CriarForeignKeyKOLT(tabela, QStringLiteral("ID_PROTESTO_DIVIDA"), QStringLiteral("KOLT_PROTESTO_LOG_FK04"),
                        QStringLiteral("KOLT_PROTESTO_DIVIDA"), QStringLiteral("ID_PROTESTO_DIVIDA"));
    CriarForeignKeyKOLT(tabela, QStringLiteral("TP_OCORRENCIA"), QStringLiteral("KOLT_PROTESTO_LOG_FK05"),
                        QStringLiteral("KOLT_PROTESTO_OCORRENCIA_TP"), QStringLiteral("CD_OCORRENCIA_TP"));
    CriarTriggerChaveKOLT(QStringLiteral("KOLT_PROTESTO_LOG_TG01"), tabela, QStringLiteral("REFERENCIAL"),
                          QStringLiteral("KOLT_PROTESTO_LOG_G01"));
}

// The kind of a miscellaneous petition, read from the envelope it was sent
// in: the digits of the 15 characters from "<Tipo>".
int passos150_TipoDoEnvelope(const QByteArray &xml)
{
    const qsizetype inicio = xml.indexOf("<Tipo>");
    return Digitos(QString::fromLatin1(xml.mid(inicio, 15))).toInt();
}

void passos150_Passo152()
{
    CriarCampoKOLT(QStringLiteral("KOLT_PETICIONAMENTO"), QStringLiteral("TP_PETICAO_DIVERSA"), QStringLiteral("INTEGER"));
    TransacaoPasso([] {
        QList<QPair<int, int>> tipos;
        TConsulta peticoes(AliasPadrao);
        peticoes.Preparar(QStringLiteral("SELECT ID_PETICIONAMENTO, XML_ENVIO FROM KOLT_PETICIONAMENTO "
                                         "WHERE ST_PETICIONAMENTO <> 0 AND XML_ENVIO IS NOT NULL"));
        peticoes.Executar();
        while (peticoes.Proximo()) {
            const QByteArray xml = peticoes.Valor(1).toByteArray();
            if (xml.contains("<Tipo>"))
                tipos.append({peticoes.Valor(0).toInt(), passos150_TipoDoEnvelope(xml)});
        }
        TConsulta gravar(AliasPadrao);
        gravar.Preparar(QStringLiteral("UPDATE KOLT_PETICIONAMENTO SET TP_PETICAO_DIVERSA = :TIPO "
                                       "WHERE ID_PETICIONAMENTO = :ID"));
        for (const QPair<int, int> &tipo : std::as_const(tipos)) {
            gravar.Vincular(QStringLiteral("TIPO"), tipo.second);
            gravar.Vincular(QStringLiteral("ID"), tipo.first);
            gravar.Executar();
        }
    });
    CriarTabelaKOLT(QStringLiteral("kolt_procuradores_faixa"),
                    QStringLiteral("create table kolt_procuradores_faixa (faixa integer not null, "
                                   "id_procurador integer not null, "
                                   "constraint kolt_procuradores_faixa_pk primary key (faixa))"));
    TransacaoPasso([] {
        ComandoKOLT(QStringLiteral("INSERT INTO KOLT_AJUIZAMENTO_CONFIG (ID_CONFIG, DS_CONFIG, VL_CONFIG) "
                                   "SELECT 35, 'Modo de Atribuição de Intimação', '0' FROM RDB$DATABASE "
                                   "WHERE NOT EXISTS (SELECT 1 FROM KOLT_AJUIZAMENTO_CONFIG WHERE ID_CONFIG = 35)"));
    });
}

void passos150_Passo153()
{
    const QString tabela = QStringLiteral("kolt_partes_processo_log");
    CriarTabelaKOLT(tabela, QStringLiteral("create table kolt_partes_processo_log (ID_EXECUCAO integer not null, "
                                           "ID_PESSOA integer not null, "
                                           "DT_MOVIMENTO timestamp default CURRENT_TIMESTAMP not null, "
                                           "ID_USUARIO integer not null, TP_ACAO integer default 0 not null)"));
    CriarIndiceKOLT(QStringLiteral("KOLT_PARTES_PROCESSO_LOG_IDX1"), tabela, QStringLiteral("ID_EXECUCAO"));
}

bool passos150_KeyTemDefault()
{
    const QString sql = PostgresKOLT()
        ? QStringLiteral("select column_default from information_schema.columns "
                         "where table_name = 'kolt_penhora_projecao' and column_name = 'id_penhora_projecao'")
        : QStringLiteral("select rdb$default_source from rdb$relation_fields "
                         "where rdb$relation_name = 'KOLT_PENHORA_PROJECAO' and rdb$field_name = 'ID_PENHORA_PROJECAO'");
    return !ValorKOLT(sql).isNull();
}

// 9.154: the seizure projection gets a key of its own. The column comes
// with 0 in every row; the rows still at 0 are numbered, so that a run cut
// short between the column and its numbers is finished here (the key would
// refuse the zeros).
void passos150_Passo154()
{
    const QString tabela = QStringLiteral("KOLT_PENHORA_PROJECAO");
    CriarGeneratorKOLT(QStringLiteral("KOLT_PENHORA_PROJECAO_G01"));
    CriarCampoKOLT(tabela, QStringLiteral("ID_PENHORA_PROJECAO"), QStringLiteral("INTEGER DEFAULT 0 NOT NULL"));
    TransacaoPasso([] {
        ComandoKOLT(QStringLiteral("update kolt_penhora_projecao "
                                   "set id_penhora_projecao = $$gen_id(KOLT_PENHORA_PROJECAO_G01, 1)$$ "
                                   "where id_penhora_projecao = 0"));
    });
    CriarTriggerChaveKOLT(QStringLiteral("KOLT_PENHORA_PROJECAO_TG01"), tabela, QStringLiteral("ID_PENHORA_PROJECAO"),
                          QStringLiteral("KOLT_PENHORA_PROJECAO_G01"));
    CriarConstraintKOLT(tabela, QStringLiteral("KOLT_PENHORA_PROJECAO_UK01"), QStringLiteral("UNIQUE"),
                        QStringLiteral("UNIQUE (ID_DIVIDA, MES, ANO)"));
    // Without its default, a row inserted without a key takes one from the
    // trigger. Firebird refuses to drop a default that is not there.
    if (passos150_KeyTemDefault())
        DefinicaoKOLT(QStringLiteral("ALTER TABLE KOLT_PENHORA_PROJECAO ALTER ID_PENHORA_PROJECAO DROP DEFAULT"));
    CriarConstraintKOLT(tabela, QStringLiteral("KOLT_PENHORA_PROJECAO_PK"), QStringLiteral("PRIMARY KEY"),
                        QStringLiteral("PRIMARY KEY (ID_PENHORA_PROJECAO)"));
}

void passos150_Passo155()
{
    TransacaoPasso([] {
        const QPair<const char *, const char *> descricoes[] = {
            {"FORMGUIE", "Fórmula de Atualização de Guia de Quitação (Dívida/Execução)"},
            {"FORMDIVA", "Fórmula de Atualização de Guia de Quitação (Dívida)"},
            {"FORMEXEA", "Fórmula de Atualização de Guia de Quitação (Execuçao)"},
        };
        for (const auto &descricao : descricoes)
            ReconfiguraParametro(passos150_Modulo, QString::fromLatin1(descricao.first), {QStringLiteral("DESCRICAO")},
                                 {QString::fromUtf8(descricao.second)});
    });
}

// 9.159: the address choice for the parties of a new process becomes one
// of three; the old yes/no keeps its meaning as 1 or 0. A choice already a
// number was converted by a run cut short before its version was recorded.
void passos150_Passo159()
{
    TransacaoPasso([] {
        const QString antigo = ParametroValor(QStringLiteral("UTMSENPE"), passos150_Modulo, QStringLiteral("N")).toString();
        if (antigo.size() == 1 && antigo.at(0).isDigit())
            return;
        ParametroDeleta(passos150_Modulo, QStringLiteral("UTMSENPE"), QStringLiteral("TODAS"));
        NovoParametro(passos150_Modulo, QStringLiteral("UTMSENPE"),
                      QStringLiteral("Configurações de endereço de partes ao pré-ajuizar processos"), QStringLiteral("B"),
                      1, 0, QStringLiteral("0"), QStringLiteral("S"), QString(), QString(),
                      QStringLiteral("Endereço Origem p/ devedor e Contribuinte p/ restantes;Sempre endereço origem;"
                                     "Sempre endereço contribuinte"),
                      QString());
        ParametroGrava(passos150_Modulo, QStringLiteral("UTMSENPE"),
                       antigo == QStringLiteral("S") ? QStringLiteral("1") : QStringLiteral("0"));
    });
}

} // namespace

void PassosKOLT150(TCadeiaAlteracoes &cadeia)
{
    cadeia.Passo({9, 149}, {9, 150}, &passos150_LogProtesto);
    cadeia.Passo({9, 150}, {9, 151}, [] {
        // Setting 30 is only declared here: the filing subsystem keeps its
        // value encrypted.
        TransacaoPasso([] {
            GravarConfig(29, QStringLiteral("Usuário MNI"));
            GravarConfig(30, QStringLiteral("Senha MNI"));
            GravarConfig(31, QStringLiteral("Observação Extra"));
            GravarConfig(32, QStringLiteral("Atualizar Parte do Processo"));
            GravarConfig(33, QStringLiteral("Co-Responsáveis ZOC"));
            GravarConfig(34, QStringLiteral("Titular como Parte do Processo"));
        });
    });
    cadeia.Passo({9, 151}, {9, 152}, &passos150_Passo152);
    cadeia.Passo({9, 152}, {9, 153}, &passos150_Passo153);
    cadeia.Passo({9, 153}, {9, 154}, &passos150_Passo154);
    cadeia.Passo({9, 154}, {9, 155}, &passos150_Passo155);
    cadeia.Passo({9, 155}, {9, 156}, [] {}, [] { Atualiza_ZEQ(9, 29); });
    cadeia.Passo({9, 156}, {9, 157}, [] {}, [] { Atualiza_ZEQ(9, 30); });
    cadeia.Passo({9, 157}, {9, 158}, [] {}, [] { Atualiza_ZEQ(9, 31); });
    cadeia.Passo({9, 158}, {9, 159}, &passos150_Passo159);
}
