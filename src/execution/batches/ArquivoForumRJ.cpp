#include "ArquivoForumRJ.h"

#include "Acessos.h"
#include "AtualizacaoBanco.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "ExecucaoLote.h"
#include "FuncoesArquivos.h"
#include "FuncoesDB.h"
#include "FuncoesMatematicas.h"
#include "FuncoesTexto.h"
#include "LoteExecucao.h"
#include "NumeroCNJ.h"
#include "Parametros.h"
#include "RetornoForum.h"
#include "Win1252.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QSaveFile>
#include <QSet>
#include <QTime>
#include <QVariant>

#include <algorithm>
#include <limits>
#include <utility>

// ---- The window's state

TEstadoArquivoForum TEstadoArquivoForum::Ler()
{
    TEstadoArquivoForum estado;
    estado.ClienteRJ = ValorUnicoSQL(AliasPadrao,
                                     QStringLiteral("select m.UF from UVE_CLIENTES c join UVE_MUNICIPIOS m "
                                                    "on (m.CODIGO_MUNICIPIO = c.CODIGO_MUNICIPIO)"),
                                     {})
                           .toString()
                           .trimmed()
                       == QStringLiteral("RJ");
    const TParametrosLoteExecucao parametros = TParametrosLoteExecucao::Ler();
    estado.CriarLogRetorno = parametros.ComparaRetornoForum;
    estado.PadraoArquivoRetornoForum = parametros.PadraoRetornoForum;
    return estado;
}

QString TEstadoArquivoForum::FiltroDividaQuitada() const
{
    return Quitado ? QStringLiteral(" and b.D029 <> 3") : QString();
}

QString TEstadoArquivoForum::FiltroDividaCancelada() const
{
    return Cancelado ? QStringLiteral(" and b.D029 <> 4") : QString();
}

QString TEstadoArquivoForum::FiltroDividaAcordo() const
{
    return EmAcordo ? QStringLiteral(" and b.D029 <> 1") : QString();
}

namespace {

QString arquivoRJ_Lista(bool comArquivo)
{
    return QStringLiteral("select l.ID_LOTE, l.DT_ABERTURA from ZEQ_LOTE l where l.MODULO = 'KOLT' and l.STATUS = 1 "
                          "and l.TIPO_EXECUCAO in ('0', '1') and %1 exists (select 1 from KOLT_ARQUIVO_FORUM f "
                          "where f.ID_LOTE = l.ID_LOTE) order by l.ID_LOTE desc")
        .arg(comArquivo ? QString() : QStringLiteral("not"));
}

} // namespace

QString TEstadoArquivoForum::SQLListaEnvio()
{
    return arquivoRJ_Lista(false);
}

QString TEstadoArquivoForum::SQLListaReenvio()
{
    return arquivoRJ_Lista(true);
}

QString TEstadoArquivoForum::SQLDividasLote() const
{
    return QStringLiteral("select b.D000 as ID_DIVIDA, b.ID_EXECUCAO, b.D019 as INSCRICAO, b.D001, b.D010 as VALOR, "
                          "b.D004 as ANO, p.NOME_RAZAO as DEVEDOR, b.D067 as ID_PESSOA, a.ID_LOTE, b.D029 as STATUS "
                          "from ZEQ_LOTE_INSCRICOES a join KOLT_LDIVIDA b on (b.D000 = a.ID_DIVIDA) "
                          "left join KOLT_EXECUCAO e on (e.ID_EXECUCAO = b.ID_EXECUCAO) "
                          "left join ROJ_PESSOA p on (p.ID_PESSOA = b.D067) where a.ID_LOTE = :LOTE")
           + FiltroDividaQuitada() + FiltroDividaCancelada() + FiltroDividaAcordo()
           + QStringLiteral(" order by e.PT_FORUM, e.PT_FORUM_ANO, b.D019, b.D004, b.D045, b.D010 desc");
}

// ---- Send file

namespace {

const QString Atencao = QStringLiteral("Atenção");

QString rj_Direita(const QString &texto)
{
    int fim = int(texto.size());
    while (fim > 0 && texto.at(fim - 1).isSpace())
        --fim;
    return texto.left(fim);
}

QString rj_Texto(const QVariant &valor)
{
    return rj_Direita(valor.toString());
}

QString rj_Valor(double valor)
{
    return QString::number(RoundDec(valor, 2), 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

QString rj_Data(const QVariant &valor)
{
    return valor.isNull() ? QString() : valor.toDateTime().toString(QStringLiteral("ddMMyyyy"));
}

bool rj_PorOrigem(const QString &modulo)
{
    return modulo == QStringLiteral("IPTU") || modulo == QStringLiteral("PONF") || modulo == QStringLiteral("BLQ");
}

// The parts of an address as records 3 and 4 write them.
struct TEnderecoRJ
{
    int Codigo = -1;
    QString Tipo, Rua, Numero, Complemento, Bairro, Municipio, CEP, UF;
};

// An address as its owner's row keeps it: a street code and its number,
// complement and postal code.
struct TLocal
{
    int Codigo = 0;
    QString Numero, Complemento, CEP;
};

// The origin of an inscription: its main address and, for a property, the
// delivery address written out, for a business the delivery street code.
struct TOrigem
{
    TLocal Principal;
    TLocal Entrega;
    QString RuaEntrega, BairroEntrega, MunicipioEntrega;
};

// The statements of the send file, prepared once per file.
class TEscritorRJ
{
public:
    TEscritorRJ(int lote, const QString &filtros, const QString &cliente, const QString &padrao, double ufir,
                QSaveFile &arquivo)
        : FLote(lote), FCliente(cliente), FPadrao(padrao), FUfir(ufir), FArquivo(arquivo), FExecucao(AliasPadrao),
          FPessoa(AliasPadrao), FEnderecos(AliasPadrao), FImovel(AliasPadrao), FEmpresa(AliasPadrao),
          FLogradouro(AliasPadrao), FCDAs(AliasPadrao)
    {
        FExecucao.Preparar(QStringLiteral("select PT_FORUM, PT_FORUM_ANO from KOLT_EXECUCAO where ID_EXECUCAO = :E"));
        FPessoa.Preparar(QStringLiteral(
            "select p.NOME_RAZAO, cast(f.CPF as varchar(20)), cast(j.CNPJ as varchar(20)), f.RG_NUMERO, "
            "cast(f.RG_ORGAO_EXPEDITOR as varchar(12)), f.PAI, f.MAE, f.DT_NASCIMENTO from ROJ_PESSOA p "
            "left join ROJ_PESSOA_FISICA f on (f.ID_PESSOA_FISICA = p.ID_PESSOA) "
            "left join ROJ_PESSOA_JURIDICA j on (j.ID_PESSOA_JURIDICA = p.ID_PESSOA) where p.ID_PESSOA = :P"));
        FEnderecos.Preparar(QStringLiteral(
            "select ID_ENDERECO, PRINCIPAL, NR_ENDERECO, COMPLEMENTO, CEP from ROJ_ENDERECO where ID_PESSOA = :P "
            "and (PRINCIPAL = 1 or (PRINCIPAL = 0 and ENTREGA = 1)) order by ID_ENDERECO"));
        FImovel.Preparar(QStringLiteral(
            "select i.I002, i.I007, i.I008, i.I010, i.I024, i.I025, i.I026, i.I027, i.I030, m.UF, m.CODIGO_TJRJ "
            "from DRYX_IMOVEIS i left join UVE_MUNICIPIOS m on (cast(m.CODIGO_MUNICIPIO as varchar(11)) = "
            "trim(i.I028)) where i.I000 = :I"));
        FEmpresa.Preparar(QStringLiteral("select M015, M019, M020, M022, M025, M029, M030, M032 from DRYX_MOBILIARIO "
                                         "where M000 = :I"));
        FLogradouro.Preparar(QStringLiteral("select COD_TP_LOGRA, NOME, BAIRRO, ESTADO, CODIGO_TJRJ "
                                            "from PROC_DRYX_ENDERECOS(:C)"));
        FCDAs.Preparar(QStringLiteral(
                           "select b.D028, b.D056, b.D045, b.D010, t.ID_TRIBUTO_TJRJ, b.D019 from KOLT_LDIVIDA b "
                           "left join ZEQ_TRIBUTOS t on (t.TRIBUTO = b.D020) where b.ID_EXECUCAO = :E "
                           "and exists (select 1 from ZEQ_LOTE_INSCRICOES a where a.ID_LOTE = :LOTE "
                           "and a.ID_DIVIDA = b.D000 and a.MODULO = b.D001)")
                       + filtros + QStringLiteral(" order by b.D045, b.D010 desc"));
        FCDAs.Vincular(QStringLiteral("LOTE"), FLote);
    }

    // The key of an execution: its protocol followed by its year.
    QString Chave(int execucao)
    {
        FExecucao.Vincular(QStringLiteral("E"), execucao);
        FExecucao.Executar();
        if (!FExecucao.Proximo())
            throw EKoltErro(QStringLiteral("A execução %1 não foi encontrada.").arg(execucao));
        return FExecucao.Valor(0).toString().trimmed() + FExecucao.Valor(1).toString().trimmed();
    }

    void Linha(const QStringList &campos)
    {
        QByteArray bytes;
        for (const QString &campo : campos)
            bytes += ParaWin1252(campo) + '\t';
        bytes += QByteArrayLiteral("\r\n");
        if (FArquivo.write(bytes) != bytes.size())
            throw EKoltErro(QStringLiteral("Não foi possível gravar o arquivo: %1").arg(FArquivo.errorString()));
    }

    QString Ufir(double valor) const
    {
        return QString::number(RoundDec(RoundDec(valor, 2) / FUfir, 4), 'f', 4).replace(QLatin1Char('.'),
                                                                                       QLatin1Char(','));
    }

    // Writes records 2, 3 and 4 of one execution; returns its CDAs.
    int Escrever(int execucao, const QString &chave, int devedor, const QVariant &inscrita, const QString &modulo,
                 const QString &inscricao, double total)
    {
        Linha({QStringLiteral("2"), chave, rj_Data(inscrita), QString(), QString(), rj_Valor(total),
               QStringLiteral("1"), Ufir(total), QString(), QString(), QString(), QStringLiteral("225")});

        TLocal principal, entrega;
        LerEnderecos(devedor, principal, entrega);
        const TOrigem origem = rj_PorOrigem(modulo) ? Origem(modulo, inscricao) : TOrigem();
        const TEnderecoRJ endereco = EnderecoDevedor(modulo, principal, entrega, origem);

        FPessoa.Vincular(QStringLiteral("P"), devedor);
        FPessoa.Executar();
        const bool achou = FPessoa.Proximo();
        const auto campo = [&](int i) { return achou ? rj_Texto(FPessoa.Valor(i)) : QString(); };
        const QString nome = campo(0);
        QString cpf = campo(1), cnpj = campo(2);
        for (const QChar sinal : {QLatin1Char('.'), QLatin1Char('-')}) {
            cpf.remove(sinal);
            cnpj.remove(sinal);
        }
        Linha({QStringLiteral("3"), chave, nome, cpf, cnpj, Digitos(campo(3)).left(14), campo(4), campo(5).left(40),
               campo(6).left(40), achou ? rj_Data(FPessoa.Valor(7)) : QString(), QString(), endereco.Tipo,
               endereco.Rua, endereco.Numero, endereco.Complemento, endereco.Bairro, endereco.Municipio,
               endereco.CEP, endereco.UF, QString()});

        const TEnderecoRJ cda = EnderecoCDA(modulo, principal, origem);
        int cdas = 0;
        FCDAs.Vincular(QStringLiteral("E"), execucao);
        FCDAs.Executar();
        while (FCDAs.Proximo()) {
            const double valor = FCDAs.Valor(3).toDouble();
            Linha({QStringLiteral("4"), chave,
                   rj_Texto(FCDAs.Valor(0)).trimmed()
                       + QString::number(FCDAs.Valor(1).toLongLong()).rightJustified(9, QLatin1Char('0')),
                   rj_Texto(FCDAs.Valor(2)).trimmed(), rj_Valor(valor), QStringLiteral("1"), Ufir(valor),
                   rj_Texto(FCDAs.Valor(4)), rj_Texto(FCDAs.Valor(5)), nome, cda.Tipo, cda.Rua, cda.Numero,
                   cda.Complemento, cda.Bairro, cda.Municipio, cda.CEP, cda.UF});
            ++cdas;
        }
        return cdas;
    }

private:
    void LerEnderecos(int pessoa, TLocal &principal, TLocal &entrega)
    {
        FEnderecos.Vincular(QStringLiteral("P"), pessoa);
        FEnderecos.Executar();
        while (FEnderecos.Proximo()) {
            const bool ehPrincipal = FEnderecos.Valor(1).toInt() == 1;
            TLocal &local = ehPrincipal ? principal : entrega;
            if (local.Codigo > 0)
                continue;
            local.Codigo = FEnderecos.Valor(0).toInt() + 90000000;
            local.Numero = rj_Texto(FEnderecos.Valor(2)).left(ehPrincipal ? 10 : 30);
            local.Complemento = rj_Texto(FEnderecos.Valor(3)).left(30);
            local.CEP = rj_Texto(FEnderecos.Valor(4)).left(8);
        }
    }

    TOrigem Origem(const QString &modulo, const QString &inscricao)
    {
        TOrigem origem;
        const bool empresa = modulo == QStringLiteral("PONF");
        TConsulta &consulta = empresa ? FEmpresa : FImovel;
        consulta.Vincular(QStringLiteral("I"), inscricao);
        consulta.Executar();
        if (!consulta.Proximo())
            return origem;
        const auto texto = [&](int i) { return rj_Texto(consulta.Valor(i)); };
        origem.Principal = {consulta.Valor(0).toInt(), texto(1), texto(2), texto(3)};
        if (empresa) {
            origem.Entrega = {consulta.Valor(4).toInt(), texto(5), texto(6), texto(7)};
        } else {
            origem.Entrega = {0, texto(5), texto(6), texto(8)};
            origem.RuaEntrega = texto(4);
            origem.BairroEntrega = texto(7);
            origem.MunicipioEntrega = texto(10);
            origem.Entrega.Codigo = -1;
            FUFImovel = texto(9);
        }
        return origem;
    }

    static void Usar(TEnderecoRJ &endereco, const TLocal &local)
    {
        endereco.Codigo = local.Codigo;
        endereco.Numero = local.Numero;
        endereco.Complemento = local.Complemento;
        endereco.CEP = local.CEP;
    }

    // The street-type, street, district and state of the code; returns the
    // municipality's court code.
    QString Logradouro(TEnderecoRJ &endereco)
    {
        FLogradouro.Vincular(QStringLiteral("C"), endereco.Codigo);
        FLogradouro.Executar();
        if (!FLogradouro.Proximo())
            return QString();
        endereco.Tipo = rj_Texto(FLogradouro.Valor(0));
        endereco.Rua = rj_Texto(FLogradouro.Valor(1));
        endereco.Bairro = rj_Texto(FLogradouro.Valor(2));
        endereco.UF = rj_Texto(FLogradouro.Valor(3));
        if (endereco.Codigo <= 99999999)
            return FCliente;
        if (endereco.Codigo > 100000000)
            return rj_Texto(FLogradouro.Valor(4));
        return QString();
    }

    TEnderecoRJ EnderecoDevedor(const QString &modulo, const TLocal &principal, const TLocal &entrega,
                                const TOrigem &origem)
    {
        TEnderecoRJ endereco;
        if (entrega.Codigo > 0)
            Usar(endereco, entrega);
        else if (principal.Codigo > 0)
            Usar(endereco, principal);
        if (endereco.Codigo < 0 && rj_PorOrigem(modulo)) {
            if (modulo != QStringLiteral("PONF") && !origem.RuaEntrega.isEmpty()) {
                Usar(endereco, origem.Entrega);
                endereco.Codigo = 0;
                endereco.Rua = origem.RuaEntrega;
                endereco.Bairro = origem.BairroEntrega;
                endereco.UF = FUFImovel;
                endereco.Municipio = origem.MunicipioEntrega;
            } else if (modulo == QStringLiteral("PONF") && origem.Entrega.Codigo > 0) {
                Usar(endereco, origem.Entrega);
            } else if (origem.Principal.Codigo > 0) {
                Usar(endereco, origem.Principal);
            }
        }
        if (endereco.Codigo > 0)
            endereco.Municipio = Logradouro(endereco);
        if (endereco.Municipio.isEmpty() || endereco.Municipio == QStringLiteral("0"))
            endereco.Municipio = FPadrao;
        return endereco;
    }

    TEnderecoRJ EnderecoCDA(const QString &modulo, const TLocal &principal, const TOrigem &origem)
    {
        TEnderecoRJ endereco;
        endereco.Municipio = FPadrao;
        if (rj_PorOrigem(modulo) && origem.Principal.Codigo > 0)
            Usar(endereco, origem.Principal);
        if (endereco.Codigo == -1) {
            Usar(endereco, principal);
            endereco.Codigo = std::max(principal.Codigo, 0);
        }
        if (endereco.Codigo > 0)
            endereco.Municipio = Logradouro(endereco);
        return endereco;
    }

    int FLote;
    QString FCliente;
    QString FPadrao;
    double FUfir;
    QSaveFile &FArquivo;
    QString FUFImovel;
    TConsulta FExecucao;
    TConsulta FPessoa;
    TConsulta FEnderecos;
    TConsulta FImovel;
    TConsulta FEmpresa;
    TConsulta FLogradouro;
    TConsulta FCDAs;
};

// An execution of the batch as the file lists it.
struct TExecucaoRJ
{
    int Execucao = 0;
    int Devedor = 0;
    QVariant Inscrita;
    QString Modulo;
    QString Inscricao;
    double Total = 0;
    QString Chave;
};

QList<TExecucaoRJ> rj_Execucoes(int lote, const QString &filtros)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select b.ID_EXECUCAO, min(b.D067), min(b.D014), min(b.D001), min(b.D019), "
                                     "sum(b.D010) from ZEQ_LOTE_INSCRICOES a join KOLT_LDIVIDA b "
                                     "on (b.D000 = a.ID_DIVIDA) where a.ID_LOTE = :LOTE")
                      + filtros
                      + QStringLiteral(" group by b.ID_EXECUCAO order by min(b.D019), min(b.D004), b.ID_EXECUCAO"));
    consulta.Vincular(QStringLiteral("LOTE"), lote);
    consulta.Executar();
    QList<TExecucaoRJ> execucoes;
    while (consulta.Proximo())
        execucoes.append({consulta.Valor(0).toInt(), consulta.Valor(1).toInt(), consulta.Valor(2),
                          consulta.Valor(3).toString().trimmed(), consulta.Valor(4).toString(),
                          consulta.Valor(5).toDouble(), QString()});
    return execucoes;
}

double rj_Ufir()
{
    const QVariant valor = ValorUnicoSQL(
        AliasPadrao,
        QStringLiteral("select VALOR from UVE_VALOR_UF where SIGLA = 'UFIR' and VIGENCIA = (select max(VIGENCIA) "
                       "from UVE_VALOR_UF where SIGLA = 'UFIR' and VIGENCIA <= current_timestamp)"),
        {});
    return NumeroOuZero(valor);
}

void rj_Precondicoes()
{
    TArquivoForumRJ::ConferirDireito();
    const int versao = VersaoBanco(QStringLiteral("DRYX"), 0);
    const int subVersao = SubVersaoBanco(QStringLiteral("DRYX"), 0);
    if (versao < 6 || (versao == 6 && subVersao < 7))
        throw ERecusa(Atencao, QStringLiteral("A geração do arquivo só pode ser realizada com a versão igual ou "
                                              "superior à 6.7 do módulo DRYX!\rPor Favor, atualize o módulo DRYX e "
                                              "tente novamente."));
    if (!TArquivoForumRJ::getLinkTributosTJRJ())
        throw ERecusa(Atencao, QStringLiteral("A geração do arquivo não pôde ser realizada pois existem tributos sem "
                                              "relação com tributos definidos pelo Tribunal de Justiça do Estado do "
                                              "Rio de Janeiro!\rPor Favor, relacione os mesmo em Supervisão/ "
                                              "Tributos, e tente novamente."));
}

QString rj_CodigoCliente()
{
    return ValorUnicoSQL(AliasPadrao,
                         QStringLiteral("select m.CODIGO_TJRJ from UVE_CLIENTES c join UVE_MUNICIPIOS m "
                                        "on (m.CODIGO_MUNICIPIO = c.CODIGO_MUNICIPIO)"),
                         {})
        .toString()
        .remove(QStringLiteral("RJ"))
        .trimmed();
}

void rj_Gerar(int lote, const QString &pasta, const TEstadoArquivoForum &estado, IControleProgresso *progresso,
              TResultadoArquivoRJ &resultado)
{
    const QString cliente = rj_CodigoCliente();
    const QString cnpj = rj_Texto(ValorUnicoSQL(AliasPadrao, QStringLiteral("select CGC from UVE_CLIENTES"), {}));
    const int municipioPadrao =
        ParametroValor(QStringLiteral("CODPADMU"), QStringLiteral("KOLT"), QStringLiteral("0")).toInt();
    const QString padrao = QString::number(TArquivoForumRJ::getCodTJRJ(municipioPadrao));
    // The debts in agreement stay in this file whatever the window hides.
    const QString filtros = estado.FiltroDividaQuitada() + estado.FiltroDividaCancelada();

    QList<TExecucaoRJ> execucoes = rj_Execucoes(lote, filtros);
    const int cdas = ValorUnicoSQL(AliasPadrao,
                                   QStringLiteral("select count(1) from ZEQ_LOTE_INSCRICOES a join KOLT_LDIVIDA b "
                                                  "on (b.D000 = a.ID_DIVIDA) where a.ID_LOTE = :LOTE")
                                       + filtros,
                                   {{QStringLiteral("LOTE"), lote}})
                         .toInt();
    const QString servidor = ValorUnicoSQL(AliasPadrao,
                                           TDialeto::DaConexao(AliasPadrao).SelectSemTabela(
                                               TDialeto::DaConexao(AliasPadrao).Agora()),
                                           {})
                                 .toDateTime()
                                 .toString(QStringLiteral("ddMMyyyy"));

    const double ufir = rj_Ufir();
    resultado.Arquivo = QDir(pasta).filePath(
        NomeArquivoSeguro(QStringLiteral("execfiscal%1_%2.txt").arg(cliente).arg(lote)));
    QSaveFile arquivo(resultado.Arquivo);
    if (!arquivo.open(QIODevice::WriteOnly))
        throw EKoltErro(QStringLiteral("Não foi possível criar o arquivo %1: %2")
                            .arg(QDir::toNativeSeparators(resultado.Arquivo), arquivo.errorString()));
    TEscritorRJ escritor(lote, filtros, cliente, padrao, ufir, arquivo);
    QString menor, maior;
    for (TExecucaoRJ &execucao : execucoes) {
        execucao.Chave = escritor.Chave(execucao.Execucao);
        if (menor.isEmpty() || execucao.Chave < menor)
            menor = execucao.Chave;
        if (maior.isEmpty() || execucao.Chave > maior)
            maior = execucao.Chave;
    }
    const QString quantas = QString::number(execucoes.size());
    escritor.Linha({QStringLiteral("1"), cliente, menor, maior, servidor, quantas, quantas, QString::number(cdas),
                    QStringLiteral("0"), cnpj, QString()});

    // Items only read; a chunk run again item by item skips the executions
    // already in the file.
    int escritaAte = -1;
    TExecucaoLote execucao(AliasPadrao, progresso);
    execucao.PararNaPrimeiraRecusa(true);
    execucao.ConfirmarACada(500);
    execucao.Executar(
        int(execucoes.size()), QStringLiteral("Gerando arquivo remessa"),
        [&](int i) { return QStringLiteral("Execução %1").arg(execucoes.at(i).Execucao); },
        [&](int i) {
            if (i <= escritaAte)
                return;
            const TExecucaoRJ &e = execucoes.at(i);
            resultado.CDAs += escritor.Escrever(e.Execucao, e.Chave, e.Devedor, e.Inscrita, e.Modulo, e.Inscricao, e.Total);
            ++resultado.Execucoes;
            escritaAte = i;
        });
    if (!execucao.Recusas().isEmpty())
        throw EKoltErro(execucao.Recusas().first().Motivo);
    if (!arquivo.commit())
        throw EKoltErro(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                            .arg(QDir::toNativeSeparators(resultado.Arquivo), arquivo.errorString()));
}

} // namespace

bool TArquivoForumRJ::getLinkTributosTJRJ()
{
    return ValorUnicoSQL(AliasPadrao,
                         QStringLiteral("select count(1) from ZEQ_TRIBUTOS where ID_TRIBUTO_TJRJ is null "
                                        "or ID_TRIBUTO_TJRJ < 1"),
                         {})
               .toInt()
           == 0;
}

int TArquivoForumRJ::getCodTJRJ(int municipio)
{
    return ValorUnicoSQL(AliasPadrao,
                         QStringLiteral("select CODIGO_TJRJ from UVE_MUNICIPIOS where CODIGO_MUNICIPIO = :M"),
                         {{QStringLiteral("M"), municipio}})
        .toInt();
}

QString TArquivoForumRJ::normaliza(const QString &texto)
{
    QStringList linhas;
    for (QString linha : texto.split(QLatin1Char('\n'))) {
        if (linha.endsWith(QLatin1Char('\r')))
            linha.chop(1);
        if (!linha.trimmed().isEmpty())
            linhas << linha;
    }
    return linhas.join(QLatin1Char('\n'));
}

TResultadoArquivoRJ TArquivoForumRJ::GeraArquivoRJ(int lote, const QString &pasta, const TEstadoArquivoForum &estado,
                                                   IControleProgresso *progresso)
{
    rj_Precondicoes();
    if (rj_Ufir() <= 0)
        throw ERecusa(Atencao, QStringLiteral("Não há valor da UFIR em vigor: cadastre-o antes de gerar o arquivo."));
    const QTime inicio = QTime::currentTime();
    TResultadoArquivoRJ resultado;
    try {
        rj_Gerar(lote, pasta, estado, progresso, resultado);
    } catch (const EKoltErro &erro) {
        throw ERecusa(Atencao, QStringLiteral("Erro na geração do arquivo remessa!\n\nCom a mensagem:\n")
                                   + erro.Mensagem());
    }
    const QTime fim = QTime::currentTime();
    resultado.Mensagem = QStringLiteral("Arquivo remessa gerado com sucesso!\nInicio: %1  -  Fim: %2  =  %3")
                             .arg(inicio.toString(QStringLiteral("HH:mm:ss")), fim.toString(QStringLiteral("HH:mm:ss")),
                                  QTime(0, 0).addMSecs(inicio.msecsTo(fim)).toString(QStringLiteral("HH:mm:ss")));
    return resultado;
}

void TArquivoForumRJ::ConferirDireito()
{
    if (!Acessos().Conferir(Direito))
        throw ERecusa(Atencao, QStringLiteral("Você não tem acesso para gerar ou importar arquivos do fórum."));
}

TResultadoArquivoRJ TArquivoForumRJ::EnviarLote(int lote, const QString &pasta, const TEstadoArquivoForum &estado,
                                                int usuario, IControleProgresso *progresso)
{
    TTransacao unidade(AliasPadrao);
    if (!estado.Reenvio) {
        const int id = ProximoNumeroMacroTravado(AliasPadrao, QStringLiteral("KOLT_ARQUIVO_FORUM"),
                                                 QStringLiteral("ID_ARQUIVO"), QString());
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into KOLT_ARQUIVO_FORUM (ID_ARQUIVO, ID_LOTE, ANO_ARQUIVO, "
                                   "NR_ARQUIVO_DISQUETE, DT_GRAVACAO, USUARIO) values (:ID, :LOTE, "
                                   "extract(year from %1), 1, %1, :USUARIO)")
                        .arg(TDialeto::DaConexao(AliasPadrao).Agora()),
                    {{QStringLiteral("ID"), id}, {QStringLiteral("LOTE"), lote}, {QStringLiteral("USUARIO"), usuario}});
    }
    TResultadoArquivoRJ resultado = GeraArquivoRJ(lote, pasta, estado, progresso);
    try {
        unidade.Confirmar();
    } catch (...) {
        QFile::remove(resultado.Arquivo);
        throw;
    }
    return resultado;
}

// ---- Return file

namespace {

constexpr qint64 rj_MaiorInteiro = std::numeric_limits<qint32>::max();

// The two integer columns of every row of the statement.
QList<std::pair<int, int>> rj_Pares(const QString &sql)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(sql);
    consulta.Executar();
    QList<std::pair<int, int>> pares;
    while (consulta.Proximo())
        pares.append({consulta.Valor(0).toInt(), consulta.Valor(1).toInt()});
    return pares;
}

// The protocol and year of a return line's key: the protocol followed by
// its year of four digits.
std::pair<int, int> rj_Protocolo(const QString &chave)
{
    const QString texto = chave.trimmed();
    if (texto.size() < 5)
        throw EErroConversao(QStringLiteral("A chave \"%1\" não traz o protocolo e o ano.").arg(texto));
    return {TRetornoForum::InteiroNaFaixa(texto.left(texto.size() - 4), QStringLiteral("O protocolo"), 1,
                                          rj_MaiorInteiro),
            TRetornoForum::InteiroNaFaixa(texto.right(4), QStringLiteral("O ano do protocolo"), 1, 9999)};
}

} // namespace

TResultadoRetornoRJ TArquivoForumRJ::ImportaArquivoRJ(const QStringList &linhas, IControleProgresso *progresso)
{
    ConferirDireito();
    const int comparar = TParametrosLoteExecucao::Ler().ComparaRetornoForum;
    TResultadoRetornoRJ resultado;
    QList<TInfoArquivoRetorno> lidas;
    try {
        TTransacao unidade(AliasPadrao);
        // Each line's execution with its attorney and batch kind, read once.
        TConsulta busca(AliasPadrao);
        busca.Preparar(QStringLiteral("select e.ID_EXECUCAO, coalesce(e.ID_LOTE, 0), coalesce(e.ID_PROCURADOR, 0), "
                                      "coalesce(l.TIPO_LOTE, 0) from KOLT_EXECUCAO e "
                                      "left join ZEQ_LOTE l on (l.ID_LOTE = e.ID_LOTE) "
                                      "where e.PT_FORUM = :PT and e.PT_FORUM_ANO = :ANO order by e.ID_EXECUCAO"));
        // The courts and the attorneys' links there were before the file:
        // a court or link a line adds is looked up again by the next lines,
        // so nothing an undone line did is remembered.
        QHash<int, int> varas;
        for (const auto &[numero, vara] : rj_Pares(QStringLiteral("select NR_VARA, min(ID_VARA) from KOLT_VARAS "
                                                                  "where NR_VARA is not null group by NR_VARA")))
            varas.insert(numero, vara);
        QSet<std::pair<int, int>> ligados;
        for (const auto &par : rj_Pares(QStringLiteral("select ID_PROCURADOR, ID_VARA from KOLT_PROCURADORES_VARAS")))
            ligados.insert(par);
        // What each written line read, by its position: a chunk run again
        // line by line writes its lines' entries again.
        QMap<int, TInfoArquivoRetorno> porLinha;
        TExecucaoLote execucao(AliasPadrao, progresso);
        // Lines go in chunks without a savepoint each; a chunk with a bad
        // line runs again line by line, each with its own.
        execucao.ConfirmarACada(500);
        execucao.JuntarUnidadesDosItens(true);
        execucao.Executar(
            int(linhas.size()), QStringLiteral("Importando arquivo de retorno"),
            [&](int i) { return QStringLiteral("Linha %1").arg(i); },
            [&](int i) {
                const QString &linha = linhas.at(i);
                if (!linha.startsWith(QLatin1Char('2')))
                    return;
                const QStringList campos = linha.split(QLatin1Char('\t'));
                const auto campo = [&](int n) { return n < campos.size() ? campos.at(n) : QString(); };
                const auto [protocolo, ano] = rj_Protocolo(campo(1));
                busca.Vincular(QStringLiteral("PT"), protocolo);
                busca.Vincular(QStringLiteral("ANO"), ano);
                busca.Executar();
                if (!busca.Proximo())
                    throw EKoltErro(QStringLiteral("Execução do protocolo %1/%2 não encontrada.").arg(protocolo).arg(ano));
                const int id = busca.Valor(0).toInt();
                const int lote = busca.Valor(1).toInt();
                const int procurador = busca.Valor(2).toInt();
                const int tipoLote = busca.Valor(3).toInt();
                const int numeroVara =
                    TRetornoForum::InteiroNaFaixa(campo(3), QStringLiteral("A vara"), 1, rj_MaiorInteiro);
                const int vara = varas.contains(numeroVara) ? varas.value(numeroVara)
                                                            : TRetornoForum::ProcVara(numeroVara);
                QString processo = campo(8).trimmed();
                if (processo.isEmpty())
                    processo = QStringLiteral("0");
                if (!NumeroCNJValido(processo))
                    throw EErroConversao(QStringLiteral("O número do processo \"%1\" não é um número CNJ válido.")
                                             .arg(processo));
                const int anoProcesso =
                    TRetornoForum::InteiroNaFaixa(processo.mid(9, 4), QStringLiteral("O ano do processo"), 1, 9999);
                const int cartorio =
                    TRetornoForum::InteiroNaFaixa(campo(9), QStringLiteral("O cartório"), 0, rj_MaiorInteiro);
                if (procurador > 0 && !ligados.contains({procurador, vara}))
                    TRetornoForum::LigaProcVara(procurador, vara);
                TRetornoForum::GravaRetornoExecucao(anoProcesso, id, tipoLote, vara, processo, QString(), cartorio);
                TInfoArquivoRetorno info;
                info.IDExecucao = id;
                info.IDLote = lote;
                info.NrProtocoloForum = protocolo;
                info.AnoProtocoloForum = ano;
                porLinha.insert(i, info);
            });
        for (const TRecusaLote &recusa : execucao.Recusas())
            porLinha.remove(recusa.Indice);
        lidas = porLinha.values();
        resultado.Gravadas = int(lidas.size());
        if (!lidas.isEmpty())
            resultado.Lote = lidas.last().IDLote;
        for (const TRecusaLote &recusa : execucao.Recusas())
            resultado.Log << QStringLiteral("Linha: %1 Conteudo: %2")
                                 .arg(QString::number(recusa.Indice).rightJustified(15), linhas.at(recusa.Indice));
        unidade.Confirmar();
    } catch (const EKoltErro &erro) {
        throw ERecusa(QStringLiteral("Atenção!!!"),
                      QStringLiteral("Erro ao processar o arquivo de retorno!\nCom a Mensagem:\n") + erro.Mensagem());
    }
    if (comparar != 1) {
        QStringList log;
        TRetornoForum::ComparaLoteEnvioComRetorno(resultado.Lote, lidas, comparar, log);
        resultado.Log = log + resultado.Log;
    }
    // Nothing written is never reported as a success.
    const QString consulteOLog = QStringLiteral("\nConsulte o LOG para maiores informações.");
    if (resultado.Gravadas == 0)
        resultado.Mensagem = TRetornoForum::NenhumaLinha + (resultado.Log.isEmpty() ? QString() : consulteOLog);
    else if (resultado.Log.isEmpty())
        resultado.Mensagem = TRetornoForum::Sucesso;
    else
        resultado.Mensagem = QStringLiteral("Arquivo processado com erros!") + consulteOLog;
    return resultado;
}

TResultadoRetornoRJ TArquivoForumRJ::ImportaArquivoRJ(const QString &arquivo, IControleProgresso *progresso)
{
    QString texto;
    try {
        texto = TRetornoForum::LerArquivo(arquivo);
    } catch (const EKoltErro &erro) {
        throw ERecusa(QStringLiteral("Atenção!!!"),
                      QStringLiteral("Erro ao processar o arquivo de retorno!\nCom a Mensagem:\n") + erro.Mensagem());
    }
    return ImportaArquivoRJ(normaliza(texto).split(QLatin1Char('\n')), progresso);
}
