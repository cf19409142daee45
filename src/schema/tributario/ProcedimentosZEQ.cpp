#include "ProcedimentosZEQ.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "Dialeto.h"
#include "DialetoInterno.h"
#include "Excecoes.h"
#include "ScriptSQL.h"
#include "ScriptsZEQ.h"

#include <QSqlDatabase>

#include <functional>

namespace {

using TAjusteScript = std::function<QString(const QString &script)>;

QString procedimentos_TextoDoErro(const std::exception &erro)
{
    if (const auto *kolt = dynamic_cast<const EKoltErro *>(&erro))
        return kolt->Mensagem();
    return QString::fromLocal8Bit(erro.what());
}

// Runs Trabalho; a failure goes on to the caller as msgProcedure for
// Objeto, under its own title.
bool procedimentos_Relatando(const QString &objeto, const std::function<void()> &trabalho)
{
    try {
        trabalho();
        return true;
    } catch (const std::exception &erro) {
        throw ERecusa(QStringLiteral("Erro de atualização de sistema"),
                      ProcedimentosZEQ::msgProcedure().arg(objeto, procedimentos_TextoDoErro(erro)));
    }
}

// The object's script (file Arquivo) in one transaction, adjusted first
// when Ajuste is given.
void procedimentos_ExecutarScript(const QString &arquivo, const TAjusteScript &ajuste = {})
{
    const QSqlDatabase conexao = QSqlDatabase::database(AliasPadrao, false);
    TTransacao transacao(AliasPadrao);
    const QString script = ScriptsZEQ::Script(conexao, arquivo);
    ScriptsZEQ::ExecutarTexto(conexao, ajuste ? ajuste(script) : script);
    transacao.Confirmar();
}

bool procedimentos_Instalar(const QString &objeto)
{
    return procedimentos_Relatando(objeto, [&] { procedimentos_ExecutarScript(objeto); });
}

bool procedimentos_Postgres()
{
    return TServidorDoDialeto::Postgres(TDialeto::DaConexao(AliasPadrao));
}

// What the document-code procedures read of the emitted documents and
// their types, for databases older than the columns: the generator of the
// rows (moved past the greatest id), the validity and reissue columns of
// the types, the veracity text, and the random code with the inscription
// it was issued for (never part of the base: older databases get them
// here too).
void procedimentos_PrepararDocumentosEmitidos()
{
    const QString gerador = QStringLiteral("UVE_DOCUMENTOS_EMISSAO_GN");
    if (!ExisteGenerator(AliasPadrao, gerador)) {
        CreateGenerator(AliasPadrao, gerador);
        AtualizaGenerator(gerador, QStringLiteral("UVE_DOCUMENTOS_EMISSAO"), QStringLiteral("REFERENCIAL"));
    }
    CreateTableField(AliasPadrao, QStringLiteral("UVE_DOCUMENTOS_TIPO"), QStringLiteral("DIAS_VALIDADE"),
                     QStringLiteral("INTEGER"));
    if (!ExisteCampo(AliasPadrao, QStringLiteral("UVE_DOCUMENTOS_TIPO"), QStringLiteral("REEMISSAO"))) {
        CreateTableField(AliasPadrao, QStringLiteral("UVE_DOCUMENTOS_TIPO"), QStringLiteral("REEMISSAO"),
                         QStringLiteral("DM_LOGICO_NAO"));
        TTransacao transacao(AliasPadrao);
        ExecutarTexto(QSqlDatabase::database(AliasPadrao, false),
                      QStringLiteral("UPDATE UVE_DOCUMENTOS_TIPO SET REEMISSAO = 0"));
        transacao.Confirmar();
    }
    const QString emissao = QStringLiteral("UVE_DOCUMENTOS_EMISSAO");
    CreateTableField(AliasPadrao, emissao, QStringLiteral("INFO_VERACIDADE"), QStringLiteral("VARCHAR(250)"));
    CreateTableField(AliasPadrao, emissao, QStringLiteral("CODIGO_VERIFICADOR"), QStringLiteral("CHAR(13)"));
    CreateTableField(AliasPadrao, emissao, QStringLiteral("INSCRICAO_VERIFICADOR"), QStringLiteral("VARCHAR(20)"));
    if (!ExisteIndice(AliasPadrao, QStringLiteral("UVE_DOCUMENTOS_EMISSAO_IX_COD")))
        CreateIndice(AliasPadrao, QStringLiteral("UVE_DOCUMENTOS_EMISSAO_IX_COD"), emissao,
                     QStringLiteral("CODIGO_VERIFICADOR"));
}

// The filter that picks the party's person from the key: the person's id,
// or for module WEXL the person of the vehicle's latest infraction, when the
// infraction register knows persons. Written with the procedure's own
// parameters (":CHAVE" in a Firebird body, "chave" in a PostgreSQL one,
// where a text does not meet an integer by itself).
QString procedimentos_FiltroPessoa()
{
    const TDialeto dialeto = TDialeto::DaConexao(AliasPadrao);
    const QString chave = TServidorDoDialeto::Postgres(dialeto) ? QStringLiteral("chave") : QStringLiteral(":CHAVE");
    const QString modulo = TServidorDoDialeto::Postgres(dialeto) ? QStringLiteral("modulo") : QStringLiteral(":MODULO");
    const QString pessoa = TServidorDoDialeto::Postgres(dialeto) ? QStringLiteral("CAST(NULLIF(TRIM(chave), '') AS INTEGER)")
                                              : QStringLiteral("TRIM(:CHAVE)");
    if (ExisteCampo(AliasPadrao, QStringLiteral("WEXL_MULTAS"), QStringLiteral("ID_PESSOA"))) {
        return QStringLiteral("WHERE (P.ID_PESSOA = CASE WHEN (%1 = 'WEXL') THEN (SELECT GM.ID_PESSOA "
                              "FROM WEXL_MULTAS GM WHERE GM.PLACA_VEICULO = TRIM(%2) AND GM.ID_PESSOA IS NOT NULL "
                              "ORDER BY GM.DT_INFRACAO DESC%3) ELSE %4 END) "
                              "AND (P.ID_TP_ENTIDADE BETWEEN 0 AND 3)")
            .arg(modulo, chave, dialeto.LimitaLinhas(1), pessoa);
    }
    return QStringLiteral("WHERE (P.ID_PESSOA = %1) AND (P.ID_TP_ENTIDADE BETWEEN 0 AND 3)").arg(pessoa);
}

} // namespace

QString ProcedimentosZEQ::msgProcedure()
{
    return QStringLiteral("Não foi possível criar ou alterar a procedure %1.\r\n"
                          "Por favor, entre em contato com o suporte técnico\r\n"
                          "e informe o seguinte erro:\r\n\r\n%2");
}

bool ProcedimentosZEQ::PROC_DRYX_ENDERECOS()
{
    return procedimentos_Relatando(QStringLiteral("PROC_DRYX_ENDERECOS"), [] {
        // A function of another result type cannot be replaced on
        // PostgreSQL: the old one goes first, when there is one.
        if (procedimentos_Postgres()) {
            TTransacao transacao(AliasPadrao);
            ExecutarTexto(QSqlDatabase::database(AliasPadrao, false),
                          QStringLiteral("DROP FUNCTION IF EXISTS public.proc_dryx_enderecos(integer)"));
            transacao.Confirmar();
        }
        procedimentos_ExecutarScript(QStringLiteral("PROC_DRYX_ENDERECOS"));
    });
}

bool ProcedimentosZEQ::FATOR_VENC() { return procedimentos_Instalar(QStringLiteral("FATOR_VENC")); }
bool ProcedimentosZEQ::DIGITO_B10() { return procedimentos_Instalar(QStringLiteral("DIGITO_B10")); }

bool ProcedimentosZEQ::ADE_CRYPT()
{
    return procedimentos_Relatando(QStringLiteral("ADE_CRYPT"), [] {
        procedimentos_PrepararDocumentosEmitidos();
        procedimentos_ExecutarScript(QStringLiteral("ADE_CRYPT"));
    });
}

bool ProcedimentosZEQ::ADE_DECRYPT() { return procedimentos_Instalar(QStringLiteral("ADE_DECRYPT")); }
bool ProcedimentosZEQ::CRYPTOSTR() { return procedimentos_Instalar(QStringLiteral("CRYPTOSTR")); }
bool ProcedimentosZEQ::DESCRYPTOSTR() { return procedimentos_Instalar(QStringLiteral("DESCRYPTOSTR")); }

bool ProcedimentosZEQ::GET_DEBITO_ANTECESSOR()
{
    // The successions belong to a module the database may not have: without
    // its table the procedure answers no debt.
    const QString forma = ExisteTabela(AliasPadrao, QStringLiteral("NAQ_SUCESSAO")) ? QStringLiteral("E")
                                                                                      : QStringLiteral("N");
    return procedimentos_Relatando(QStringLiteral("GET_DEBITO_ANTECESSOR"), [&] {
        procedimentos_ExecutarScript(QStringLiteral("GET_DEBITO_ANTECESSOR_") + forma);
    });
}

bool ProcedimentosZEQ::WEB_CERTIDAO_DEB()
{
    // The certificate calls DIAUTIL and GET_DEBITO_ANTECESSOR, which a
    // database may lack when a step installs the certificate alone: DIAUTIL
    // has a step of its own later, the other comes with the certificate set.
    if (!ExisteProcedure(AliasPadrao, QStringLiteral("DIAUTIL")))
        DIAUTIL();
    if (!ExisteProcedure(AliasPadrao, QStringLiteral("GET_DEBITO_ANTECESSOR")))
        GET_DEBITO_ANTECESSOR();
    return procedimentos_Instalar(QStringLiteral("WEB_CERTIDAO_DEB"));
}

bool ProcedimentosZEQ::PROC_KOLT_ENDERECOS()
{
    return procedimentos_Relatando(QStringLiteral("PROC_KOLT_ENDERECOS"), [] {
        const QString filtro = procedimentos_FiltroPessoa();
        procedimentos_ExecutarScript(QStringLiteral("PROC_KOLT_ENDERECOS"), [&](const QString &script) {
            QString texto = script;
            return texto.replace(QStringLiteral("!WEXL"), filtro);
        });
    });
}

bool ProcedimentosZEQ::ZEQ_DEFINE_CLASSIFICACAO()
{
    return procedimentos_Instalar(QStringLiteral("ZEQ_DEFINE_CLASSIFICACAO"));
}

bool ProcedimentosZEQ::API_CLASSIFICACAO_RECEITA()
{
    return procedimentos_Instalar(QStringLiteral("API_CLASSIFICACAO_RECEITA"));
}

bool ProcedimentosZEQ::PROC_PESSOA_BLOQUEADA() { return procedimentos_Instalar(QStringLiteral("PROC_PESSOA_BLOQUEADA")); }
bool ProcedimentosZEQ::DIAUTIL() { return procedimentos_Instalar(QStringLiteral("DIAUTIL")); }

bool ProcedimentosZEQ::ExecWEB_CERTIDAO_DEB()
{
    return FATOR_VENC() && DIGITO_B10() && ADE_CRYPT() && ADE_DECRYPT() && CRYPTOSTR() && DESCRYPTOSTR()
           && GET_DEBITO_ANTECESSOR() && WEB_CERTIDAO_DEB();
}

QStringList ProcedimentosZEQ::ModulosComMovimentos()
{
    return {QStringLiteral("IPTU"), QStringLiteral("PONF"), QStringLiteral("BLQ"),  QStringLiteral("ZOC"),
            QStringLiteral("KOLT"), QStringLiteral("ITBI"), QStringLiteral("TLIC"), QStringLiteral("CEMI")};
}

void ProcedimentosZEQ::CriarTriggerMovimentos(const QString &Modulo)
{
    if (!ExisteTabela(AliasPadrao, Modulo + QStringLiteral("_MOVIMENTOS")))
        return;
    // This program's carnês may lack a tribute: they count as tribute "00".
    const bool kolt = Modulo.compare(QLatin1String("KOLT"), Qt::CaseInsensitive) == 0;
    QString sql;
    if (procedimentos_Postgres()) {
        const QString m = Modulo.toLower();
        sql = QStringLiteral(
                  "create or replace function %1_movimentos_zeq_tg01()\n"
                  "returns trigger as $$\n"
                  "declare\n"
                  "  p_tributo char(2);\n"
                  "  p_cp_ano integer;\n"
                  "begin\n"
                  "  select %2, cast(substr(coalesce(nullif(c.competencia, ''), "
                  "extract(year from localtimestamp)::text), 1, 4) as integer)\n"
                  "    into p_tributo, p_cp_ano\n"
                  "    from %1_carnes c where c.referencial = new.referencial_carne;\n"
                  "  perform zeq_define_classificacao(new.conta, p_tributo, p_cp_ano);\n"
                  "  return new;\n"
                  "end\n"
                  "$$ language plpgsql;\n"
                  "drop trigger if exists %1_movimentos_zeq_tg01 on %1_movimentos;\n"
                  "create trigger %1_movimentos_zeq_tg01\n"
                  "  before insert on %1_movimentos\n"
                  "for each row\n"
                  "  execute procedure %1_movimentos_zeq_tg01();")
                  .arg(m, kolt ? QStringLiteral("coalesce(c.tributo, '00')") : QStringLiteral("c.tributo"));
    } else {
        sql = QStringLiteral(
                  "CREATE OR ALTER TRIGGER %1_MOVIMENTOS_ZEQ_TG01 FOR %1_MOVIMENTOS\n"
                  "ACTIVE BEFORE INSERT POSITION 0\n"
                  "AS\n"
                  "DECLARE VARIABLE TRIBUTO CHAR(2);\n"
                  "DECLARE VARIABLE CP_ANO INTEGER;\n"
                  "BEGIN\n"
                  "  SELECT FIRST 1 %2, CAST(SUBSTRING(COALESCE(NULLIF(C.COMPETENCIA, ''), "
                  "CAST(UDF_YEAR(CURRENT_TIMESTAMP) AS VARCHAR(4))) FROM 1 FOR 4) AS INTEGER)\n"
                  "    FROM %1_CARNES C WHERE C.REFERENCIAL = NEW.REFERENCIAL_CARNE\n"
                  "    INTO :TRIBUTO, :CP_ANO;\n"
                  "  EXECUTE PROCEDURE ZEQ_DEFINE_CLASSIFICACAO(NEW.CONTA, :TRIBUTO, :CP_ANO);\n"
                  "END")
                  .arg(Modulo.toUpper(), kolt ? QStringLiteral("COALESCE(C.TRIBUTO, '00')") : QStringLiteral("C.TRIBUTO"));
    }
    TTransacao transacao(AliasPadrao);
    const QSqlDatabase conexao = QSqlDatabase::database(AliasPadrao, false);
    if (procedimentos_Postgres())
        ScriptsZEQ::ExecutarTexto(conexao, sql);
    else
        ExecutarTexto(conexao, sql);
    transacao.Confirmar();
}
