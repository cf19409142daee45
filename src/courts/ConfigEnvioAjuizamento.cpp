/*
 * Loads, checks and saves the settings and registers behind the electronic filing configuration.
 * Most settings are texts under numeric ids, so the code converts flags to "S"/"N" and id lists to
 * comma-separated numbers on the way in, and back again on the way out. The class methods are
 * static and keep nothing between calls: what one saves, another finds only through the database.
 * Writes that must stand or fall together share a TTransacao on one connection, with Confirmar
 * after the last of them. Choosing a vara goes further than a setting, since it may also create
 * the local court that the setting points to.
 */
#include "ConfigEnvioAjuizamento.h"

#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "ConfiguracaoAjuizamento.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "FuncoesDB.h"
#include "FuncoesTexto.h"
#include "Info.h"
#include "TravaNomeada.h"

namespace cfgEnvio {

// Held while a local court is looked up and created for a court vara.
const QString TravaVaras = QStringLiteral("KOLT_VARAS_TJSP");

// The stored form of a flag; Ligado reads it back.
QString SN(bool ligado)
{
    return ligado ? QStringLiteral("S") : QStringLiteral("N");
}

// Only an exact "S" counts as on: "N", a lower-case "s" or a blank all read as off. The defaults
// "" and "N" used by the callers therefore mean the same, while "S" is the one for an option that
// starts switched on.
bool Ligado(int id, const char *padrao)
{
    return LerConfiguracao(id, QLatin1String(padrao)) == QLatin1String("S");
}

// The inverse of TConfigEnvioAjuizamento::Ids: 1 and 5 become "1,5". An empty list becomes an
// empty text, which Ids turns back into an empty list.
QString Lista(const QList<int> &ids)
{
    QStringList textos;
    for (int id : ids)
        textos << QString::number(id);
    return textos.join(QLatin1Char(','));
}

// One column of the client record as text. A null value comes out as an empty text, so a field
// that LerGeral fills from here can still be blank and be reported by CamposNaoPreenchidos.
QString CampoCliente(const QString &campo)
{
    return TrazerCampo(AliasPadrao, QStringLiteral("UVE_CLIENTES"), campo, QString(), QString(), QString()).toString();
}

// The administration module's code of the forum's municipality, found by
// name with letter case ignored and accents kept; null when none. The
// servers' upper() leaves accented letters alone under some collations, so
// the names of the same length are compared here.
QVariant MunicipioDoForo(const QString &conexao, int foro)
{
    const QString nome = ValorUnicoSQL(conexao, QStringLiteral("select DS_MUNICIPIO from KOLT_TJSP_FOROS where ID_FORO = :F"),
                                       {{QStringLiteral("F"), foro}})
                             .toString();
    // Without a name there is nothing to compare, so the search ends before the second query.
    if (nome.isEmpty())
        return {};
    TConsulta consulta(conexao);
    // Only the length goes to the server: for "São Paulo" it returns the names of 9 characters and
    // the loop below picks the match. The fixed order decides between municipalities of the same
    // name: the lowest ID_MUNICIPIO wins on each run.
    consulta.Preparar(QStringLiteral("select u.CODIGO_MUNICIPIO, r.DS_MUNICIPIO from ROJ_MUNICIPIO r "
                                     "join UVE_MUNICIPIOS u on (u.ID_MUNICIPIO = r.ID_MUNICIPIO) "
                                     "where char_length(r.DS_MUNICIPIO) = :T order by r.ID_MUNICIPIO, u.CODIGO_MUNICIPIO"));
    consulta.Vincular(QStringLiteral("T"), int(nome.size()));
    consulta.Executar();
    while (consulta.Proximo())
        if (consulta.Valor(1).toString().compare(nome, Qt::CaseInsensitive) == 0)
            return consulta.Valor(0);
    return {};
}

// Writes the id and text pairs in one unit. SalvarGeral does not use it because the password,
// which is stored by another route, has to belong to the same unit as its other values.
void Gravar(const QList<std::pair<int, QString>> &valores)
{
    TTransacao unidade(AliasPadrao);
    for (const auto &[id, valor] : valores)
        GravarConfiguracao(id, valor);
    unidade.Confirmar();
}

} // namespace cfgEnvio

// Order and repeated ids are kept, and spaces around a number do not matter: "1, x,,5" gives 1 and
// 5.
QList<int> TConfigEnvioAjuizamento::Ids(const QString &lista)
{
    QList<int> ids;
    for (const QString &parte : lista.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int id = parte.trimmed().toInt(&ok);
        if (ok)
            ids << id;
    }
    return ids;
}

QList<TTipoCoResponsavel> TConfigEnvioAjuizamento::TiposCoResponsaveis()
{
    TConsulta consulta(AliasPadrao);
    // Descending order puts "S" before "N", which is what brings the exclusive types to the front.
    consulta.Preparar(QStringLiteral("select MODULO, ID_SOCIO_TP, DS_SOCIO_TP from DRYX_SOCIOS_TP "
                                     "where MODULO in ('PONF', 'IPTU', 'ZOC') "
                                     "order by EXCLUSIVO desc, ORDEM_AJUIZAMENTO, MODULO, ID_SOCIO_TP"));
    consulta.Executar();
    QList<TTipoCoResponsavel> tipos;
    // The module is trimmed so that it compares equal to "PONF", "IPTU" or "ZOC" even if the
    // column pads shorter codes with spaces.
    while (consulta.Proximo())
        tipos << TTipoCoResponsavel{consulta.Valor(0).toString().trimmed(), consulta.Valor(1).toInt(),
                                    consulta.Valor(2).toString()};
    return tipos;
}

// The client's data only fills the returned structure; nothing is written here, so a borrowed
// value becomes a setting of its own when SalvarGeral next runs. Número, Complemento and UF have
// no such substitute, and a blank Número or UF is then refused on saving.
TDadosGeralAjuizamento TConfigEnvioAjuizamento::LerGeral(bool codigosRJ)
{
    using cfgEnvio::Ligado;
    TDadosGeralAjuizamento dados;
    dados.Nome = LerConfiguracao(6, QString());
    if (dados.Nome.trimmed().isEmpty())
        dados.Nome = Info.Cliente.ClienteExtenso;
    dados.Logradouro = LerConfiguracao(7, QString());
    if (dados.Logradouro.isEmpty())
        dados.Logradouro = cfgEnvio::CampoCliente(QStringLiteral("ENDERECO"));
    dados.Numero = LerConfiguracao(8, QString());
    dados.Complemento = LerConfiguracao(9, QString());
    dados.Bairro = LerConfiguracao(10, QString());
    if (dados.Bairro.isEmpty())
        dados.Bairro = cfgEnvio::CampoCliente(QStringLiteral("BAIRRO"));
    dados.Municipio = LerConfiguracao(11, QString());
    if (dados.Municipio.isEmpty())
        dados.Municipio = Info.Cliente.Municipio;
    dados.UF = LerConfiguracao(12, QString());
    dados.CEP = LerConfiguracao(13, QString());
    if (dados.CEP.isEmpty())
        dados.CEP = cfgEnvio::CampoCliente(QStringLiteral("CEP"));
    // The setting holds digits only, so the number borrowed from the client record is reduced to
    // digits as well.
    dados.CNPJ = LerConfiguracao(14, QString());
    if (dados.CNPJ.isEmpty())
        dados.CNPJ = Digitos(Info.Cliente.CNPJ);
    dados.Certificado = LerConfiguracao(ConfigAjuizamento::CertificadoInstituicao);
    dados.Usuario = LerConfiguracao(ConfigAjuizamento::UsuarioMNI);
    dados.Senha = SenhaMNI();
    dados.UsarProxy = Ligado(17, "");
    dados.Proxy = LerConfiguracao(ConfigAjuizamento::EnderecoProxy);
    dados.AdicionarTitular = Ligado(34, "S");
    dados.Mobiliario = Ids(LerConfiguracao(19, QString()));
    dados.Imobiliario = Ids(LerConfiguracao(20, QString()));
    dados.PrecosPublicos = Ids(LerConfiguracao(33, QString()));
    dados.VincularProcurador = Ligado(21, "");
    dados.AssinarCDA = Ligado(36, "N");
    dados.CertificadoCDA = LerConfiguracao(37, QString());
    dados.GerarPeticao = Ligado(38, "N");
    // The four codes below are read whatever this flag says; it matters on saving, where
    // SalvarGeral writes them only when it is set.
    dados.CodigosRJ = codigosRJ;
    dados.Localidade = LerConfiguracao(1, QString());
    dados.Competencia = LerConfiguracao(2, QString());
    dados.Classe = LerConfiguracao(4, QString());
    dados.Assunto = LerConfiguracao(5, QString());
    return dados;
}

QStringList TConfigEnvioAjuizamento::CamposNaoPreenchidos(const TDadosGeralAjuizamento &dados)
{
    // The order of this table is the order of the messages. It holds pointers into dados, so it
    // must not outlive the call. Complemento is absent because it may be blank.
    const std::pair<const QString *, const char *> obrigatorios[] = {
        {&dados.Nome, "Nome não preenchido!"},
        {&dados.Logradouro, "Logradouro não preenchido!"},
        {&dados.Numero, "Número da instituição não preenchido!"},
        {&dados.CEP, "CEP não preenchido!"},
        {&dados.Bairro, "Bairro não preenchido!"},
        {&dados.Municipio, "Município não preenchido!"},
        {&dados.UF, "UF não preenchido!"},
        {&dados.CNPJ, "CNPJ não preenchido!"},
    };
    QStringList mensagens;
    // A field with nothing but spaces counts as blank. Trimming serves this test only: the value
    // itself is saved as typed.
    for (const auto &[campo, mensagem] : obrigatorios)
        if (campo->trimmed().isEmpty())
            mensagens << QString::fromUtf8(mensagem);
    if (dados.AssinarCDA && dados.CertificadoCDA.trimmed().isEmpty())
        mensagens << QStringLiteral("Certificado do responsável pela dívida ativa não preenchido");
    return mensagens;
}

void TConfigEnvioAjuizamento::SalvarGeral(const TDadosGeralAjuizamento &dados)
{
    using cfgEnvio::SN;
    // Checked before the unit is opened, so a refusal happens with no write begun.
    const QStringList faltando = CamposNaoPreenchidos(dados);
    if (!faltando.isEmpty())
        throw ERecusa(TituloCampos, faltando.join(QLatin1Char('\n')));
    // Ids 18 and 37 depend on their flags: switching the proxy or the signing of the CDA off also
    // erases the stored address or certificate, so switching it on again means filling it in anew.
    // CEP and CNPJ lose their punctuation: "12345-678" is stored as "12345678".
    QList<std::pair<int, QString>> valores{
        {6, dados.Nome},
        {7, dados.Logradouro},
        {8, dados.Numero},
        {9, dados.Complemento},
        {10, dados.Bairro},
        {11, dados.Municipio},
        {12, dados.UF},
        {13, Digitos(dados.CEP)},
        {14, Digitos(dados.CNPJ)},
        {23, dados.Certificado},
        {29, dados.Usuario},
        {17, SN(dados.UsarProxy)},
        {18, dados.UsarProxy ? dados.Proxy : QString()},
        {34, SN(dados.AdicionarTitular)},
        {19, cfgEnvio::Lista(dados.Mobiliario)},
        {20, cfgEnvio::Lista(dados.Imobiliario)},
        {33, cfgEnvio::Lista(dados.PrecosPublicos)},
        {21, SN(dados.VincularProcurador)},
        {36, SN(dados.AssinarCDA)},
        {37, dados.AssinarCDA ? dados.CertificadoCDA : QString()},
        {38, SN(dados.GerarPeticao)},
    };
    // These ids are also written by SalvarForo, SalvarCompetencia, SalvarClasse and SalvarAssunto.
    // Without this condition, saving the general tab would overwrite the choices made there with
    // whatever the structure carried.
    if (dados.CodigosRJ)
        valores << std::pair{1, dados.Localidade} << std::pair{4, dados.Classe} << std::pair{2, dados.Competencia}
                << std::pair{5, dados.Assunto};
    TTransacao unidade(AliasPadrao);
    for (const auto &[id, valor] : valores)
        GravarConfiguracao(id, valor);
    // An empty password clears the stored one; it does not mean "unchanged". A caller that wants
    // to keep the password must hand back the one LerGeral returned.
    if (dados.Senha.isEmpty())
        GravarConfiguracao(ConfigAjuizamento::SenhaMNI.Id, QString());
    else
        GravarSenhaMNI(dados.Senha);
    unidade.Confirmar();
}

// Id 1 is the same setting that LerGeral returns as Localidade.
void TConfigEnvioAjuizamento::SalvarForo(int foro)
{
    GravarConfiguracao(1, QString::number(foro));
}

std::optional<int> TConfigEnvioAjuizamento::VaraLocal(int nrVara)
{
    // An aggregate without grouping returns one row even when nothing matches, with null in it,
    // hence the null test. When several rows have the same number, the lowest id is taken, the
    // same rule as in VaraLocalCriada.
    const QVariant vara = ValorUnicoSQL(AliasPadrao, QStringLiteral("select min(ID_VARA) from KOLT_VARAS where NR_VARA = :N"),
                                        {{QStringLiteral("N"), nrVara}});
    if (vara.isNull())
        return std::nullopt;
    return vara.toInt();
}

QString TConfigEnvioAjuizamento::AvisoCriacaoVara(int nrVara, const QString &descricao)
{
    // The number goes in first and the description last, so a "%1" inside the description is left
    // as it is.
    return QStringLiteral("A vara %1 - %2\r\nserá criada no Cadastro de Varas para uso no ajuizamento eletrônico."
                          "\r\n\r\nTodo procurador responsável pelo envio de ajuizamento\r\neletrônico deverá ser "
                          "vinculado à essa vara.")
        .arg(nrVara)
        .arg(descricao);
}

int TConfigEnvioAjuizamento::VaraLocalCriada(const QString &conexao, int foro, int nrVara, const QString &descricao)
{
    TTransacao unidade(conexao);
    // The lock has to come before the lookup. Taken after it, two sessions could both find no row
    // and both insert one.
    TravarNome(conexao, cfgEnvio::TravaVaras);
    QVariant vara = ValorUnicoSQL(conexao, QStringLiteral("select min(ID_VARA) from KOLT_VARAS where NR_VARA = :N"),
                                  {{QStringLiteral("N"), nrVara}});
    // An existing court is returned untouched: its description and municipality are not brought up
    // to date from the arguments.
    if (vara.isNull()) {
        const QVariant municipio = cfgEnvio::MunicipioDoForo(conexao, foro);
        TConsulta gerador(conexao);
        // The id is drawn before the insert, because the row needs it and the caller gets it back.
        // The dialect supplies the form of a select without a table for the connection's database.
        gerador.Preparar(TDialeto::DaConexao(conexao).SelectSemTabela(QStringLiteral("$$gen_id(KOLT_VARAS_GN, 1)$$ as ID")));
        vara = gerador.ValorUnico().toInt();
        // The description is cut first and trimmed afterwards, so a cut that falls just after a
        // space leaves no trailing space, and leading spaces count towards the 60.
        ExecutarSQL(conexao,
                    QStringLiteral("insert into KOLT_VARAS (ID_VARA, ID_ENDERECO, ID_MUNICIPIO, NR_VARA, DS_VARA) "
                                   "values (:ID, -1, :MUNICIPIO, :NR, :DS)"),
                    {{QStringLiteral("ID"), vara},
                     {QStringLiteral("MUNICIPIO"), municipio.isNull() ? QStringLiteral("0") : municipio.toString()},
                     {QStringLiteral("NR"), nrVara},
                     {QStringLiteral("DS"), descricao.left(60).trimmed()}});
    }
    unidade.Confirmar();
    return vara.toInt();
}

int TConfigEnvioAjuizamento::SalvarCompetencia(int foro, int nrVara, const QString &descricao, int competencia)
{
    // Opened before VaraLocalCriada opens its own on the same connection, so that a new court and
    // the two settings that go with it belong to one unit.
    TTransacao unidade(AliasPadrao);
    const int vara = VaraLocalCriada(AliasPadrao, foro, nrVara, descricao);
    GravarConfiguracao(2, QString::number(competencia));
    GravarConfiguracao(ConfigAjuizamento::VaraAjuizamento.Id, QString::number(vara));
    unidade.Confirmar();
    return vara;
}

// Ids 4 and 5, written here and in SalvarAssunto, are the ones LerGeral returns as Classe and
// Assunto.
void TConfigEnvioAjuizamento::SalvarClasse(int classe)
{
    GravarConfiguracao(4, QString::number(classe));
}

void TConfigEnvioAjuizamento::SalvarAssunto(int assunto)
{
    GravarConfiguracao(5, QString::number(assunto));
}

QList<TTributoAssunto> TConfigEnvioAjuizamento::TributosAssuntos()
{
    TConsulta consulta(AliasPadrao);
    // The left join keeps the tributes without a link, and coalesce turns their missing subject
    // into 0. A tribute with two link rows would appear twice.
    consulta.Preparar(QStringLiteral("select t.TRIBUTO, coalesce(a.ID_ASSUNTO, 0) from ZEQ_TRIBUTOS t "
                                     "left join KOLT_TJSP_TRIBASSUNTOS a on (a.ID_TRIBUTO = t.TRIBUTO) "
                                     "order by t.MODULO, t.DESCRICAO, t.TRIBUTO"));
    consulta.Executar();
    QList<TTributoAssunto> tributos;
    while (consulta.Proximo())
        tributos << TTributoAssunto{consulta.Valor(0).toString(), consulta.Valor(1).toInt()};
    return tributos;
}

void TConfigEnvioAjuizamento::VincularTributos(const QStringList &tributos, int assunto)
{
    TTransacao unidade(AliasPadrao);
    for (const QString &tributo : tributos) {
        // Null means that the tribute has no subject yet; this one answer chooses between insert
        // and update and also the verb of the audit text. A tribute listed twice is inserted the
        // first time and updated the second.
        const QVariant atual = ValorUnicoSQL(
            AliasPadrao, QStringLiteral("select min(ID_ASSUNTO) from KOLT_TJSP_TRIBASSUNTOS where ID_TRIBUTO = :T"),
            {{QStringLiteral("T"), tributo}});
        const TValoresSQL valores{{QStringLiteral("A"), assunto}, {QStringLiteral("T"), tributo}};
        if (atual.isNull())
            ExecutarSQL(AliasPadrao,
                        QStringLiteral("insert into KOLT_TJSP_TRIBASSUNTOS (ID_ASSUNTO, ID_TRIBUTO) values (:A, :T)"),
                        valores);
        else
            ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_TJSP_TRIBASSUNTOS set ID_ASSUNTO = :A where ID_TRIBUTO = :T"),
                        valores);
        // The text is cut to 255 characters after the values are in place, so with a long tribute
        // it is the end that is lost.
        AuditarNoPrograma(QStringLiteral("%1 o vínculo entre o assunto de peticionamento [%2] e o tributo [%3]")
                              .arg(atual.isNull() ? QStringLiteral("Adicionou") : QStringLiteral("Atualizou"))
                              .arg(assunto)
                              .arg(tributo)
                              .left(255));
    }
    unidade.Confirmar();
}

void TConfigEnvioAjuizamento::DesvincularTributos(const QStringList &tributos)
{
    TTransacao unidade(AliasPadrao);
    for (const QString &tributo : tributos) {
        // Read before the delete because both the delete and the audit text need the subject,
        // which is gone afterwards.
        const QVariant atual = ValorUnicoSQL(
            AliasPadrao, QStringLiteral("select min(ID_ASSUNTO) from KOLT_TJSP_TRIBASSUNTOS where ID_TRIBUTO = :T"),
            {{QStringLiteral("T"), tributo}});
        // A tribute without a link is passed over with no audit entry, so the list may mix linked
        // and unlinked ones.
        if (atual.isNull())
            continue;
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("delete from KOLT_TJSP_TRIBASSUNTOS where ID_ASSUNTO = :A and ID_TRIBUTO = :T"),
                    {{QStringLiteral("A"), atual}, {QStringLiteral("T"), tributo}});
        AuditarNoPrograma(QStringLiteral("Desvinculou o assunto de peticionamento [%1] do tributo [%2]")
                              .arg(atual.toInt())
                              .arg(tributo)
                              .left(255));
    }
    unidade.Confirmar();
}

void TConfigEnvioAjuizamento::GravarTipoParte(const TTipoParteAjuizamento &tipo)
{
    TTransacao unidade(AliasPadrao);
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("update DRYX_SOCIOS_TP set EXCLUSIVO = :EXCLUSIVO, ORDEM_AJUIZAMENTO = :ORDEM, "
                                     "TODOS = :TODOS where MODULO = :MODULO and ID_SOCIO_TP = :ID"));
    consulta.Vincular(QStringLiteral("EXCLUSIVO"), tipo.Exclusivo ? QStringLiteral("S") : QStringLiteral("N"));
    consulta.Vincular(QStringLiteral("ORDEM"), tipo.Ordem);
    consulta.Vincular(QStringLiteral("TODOS"), tipo.Todos ? QStringLiteral("S") : QStringLiteral("N"));
    consulta.Vincular(QStringLiteral("MODULO"), tipo.Modulo);
    consulta.Vincular(QStringLiteral("ID"), tipo.IdSocioTp);
    consulta.Executar();
    // Module and id together must match one row. None matches when the type was removed after the
    // window loaded its list; the exception then leaves before Confirmar.
    if (consulta.LinhasAfetadas() != 1)
        throw EKoltErro(QStringLiteral("O tipo de parte %1 do módulo %2 não existe mais. Feche e abra a janela para ver "
                                       "a lista atual.")
                            .arg(tipo.IdSocioTp)
                            .arg(tipo.Modulo));
    unidade.Confirmar();
}

void TConfigEnvioAjuizamento::GravarExibir(TListaExibir lista, int id, bool exibir)
{
    QString sql;
    // A table name cannot be a bound parameter, so each list has its own statement. A value added
    // to TListaExibir needs a case here, or sql stays empty.
    switch (lista) {
    case TListaExibir::TiposDocumento:
        sql = QStringLiteral("update KOLT_TJSP_TIPOSDOCDIGITAL set EXIBIR = :E where ID_TIPO = :ID");
        break;
    case TListaExibir::TiposPeticao:
        sql = QStringLiteral("update KOLT_TJSP_TIPOSDIVERSAS set EXIBIR = :E where ID_TIPO = :ID");
        break;
    case TListaExibir::Classes:
        sql = QStringLiteral("update KOLT_TJSP_CATEGORIASECLASSES set EXIBIR = :E where ID_CLASSE = :ID");
        break;
    }
    // EXIBIR is a number, 1 or 0, unlike the "S"/"N" flags elsewhere. The affected rows are not
    // counted, so an id that no longer exists changes nothing and raises no error.
    ExecutarSQL(AliasPadrao, sql, {{QStringLiteral("E"), exibir ? 1 : 0}, {QStringLiteral("ID"), id}});
}

TDadosIntimacoesAjuizamento TConfigEnvioAjuizamento::LerIntimacoes()
{
    TDadosIntimacoesAjuizamento dados;
    dados.ArquivarAutomaticamente = cfgEnvio::Ligado(25, "N");
    dados.MotivoArquivamento = LerConfiguracao(26, QStringLiteral("0"));
    dados.DescricaoClassificacao = LerConfiguracao(27, QString());
    dados.DescricaoObservacao = LerConfiguracao(31, QString());
    // A stored text that is not a number also reads as mode 0, since toInt returns 0 when it
    // fails.
    dados.ModoAtribuicao = LerConfiguracao(35, QStringLiteral("0")).toInt();
    return dados;
}

void TConfigEnvioAjuizamento::SalvarIntimacoes(const TDadosIntimacoesAjuizamento &dados)
{
    // The archiving motive is kept only while automatic archiving is on; saving with it off erases
    // the motive.
    cfgEnvio::Gravar({
        {25, cfgEnvio::SN(dados.ArquivarAutomaticamente)},
        {26, dados.ArquivarAutomaticamente ? dados.MotivoArquivamento : QString()},
        {27, dados.DescricaoClassificacao.trimmed()},
        {31, dados.DescricaoObservacao.trimmed()},
        {35, QString::number(dados.ModoAtribuicao)},
    });
}

void TConfigEnvioAjuizamento::AdicionarPalavraChave(const QString &palavra)
{
    // The trim is for this test alone: a word typed with spaces around it is stored with them, and
    // they count towards the 100 characters.
    if (palavra.trimmed().isEmpty())
        return;
    ExecutarSQL(AliasPadrao, QStringLiteral("insert into KOLT_INTIMACAO_PAL_CHAVE (DS_PALAVRA_CHAVE) values (:P)"),
                {{QStringLiteral("P"), palavra.left(100)}});
}

void TConfigEnvioAjuizamento::RemoverPalavraChave(int id)
{
    ExecutarSQL(AliasPadrao, QStringLiteral("delete from KOLT_INTIMACAO_PAL_CHAVE where ID_PALAVRA_CHAVE = :ID"),
                {{QStringLiteral("ID"), id}});
}
