// Shiny surfaces: a normal-distribution lookup (shader map 3) shapes the
// highlight; under the "Glow" context only the highlight is drawn.
float4x4 WorldViewProj : WORLDVIEWPROJECTION;
float4x4 World : WORLD;
float4 g_vFogRange : FOGRANGE;
float4 g_vFogColor : FOGCOLOR;
float4 LightDir = {0, 0, -1, 0};
float4 LightColor = {1, 1, 1, 1};
float4 EyePos = {0, 0, 0, 1};
float4 AmbientColor = {0.2, 0.2, 0.2, 1};
texture BaseMap < string NTM = "base"; >;
texture NDFMap < string NTM = "shader"; int NTMIndex = 3; >;

#if defined(CFXLIBRARY_COMPILE) && NDFMethod != 1
#error the NDF material always draws with its lookup
#endif

vertexshader NDFVS(vec3 aPosition : POSITION, vec3 aNormal : NORMAL, vec2 aUV : TEXCOORD0)
{
    out vec3 vNormal;
    out vec3 vView;
    out vec2 vUV;
    out float vFogDepth;
    void main()
    {
        vec4 vWorld = World * vec4(aPosition, 1.0);
        vNormal = mat3(World) * aNormal;
        vView = EyePos.xyz - vWorld.xyz;
        vUV = aUV;
        gl_Position = WorldViewProj * vec4(aPosition, 1.0);
        vFogDepth = gl_Position.w;
    }
}

pixelshader NDFPS
{
    in vec3 vNormal;
    in vec3 vView;
    in vec2 vUV;
    out vec4 oColour;
    in float vFogDepth;
    void main()
    {
        vec3 vN = normalize(vNormal);
        vec3 vH = normalize(normalize(vView) - LightDir.xyz);
        float fHalf = max(dot(vN, vH), 0.0);
        vec4 vBase = vec4(1.0);
#if HasBaseMap
        vBase = texture(BaseMap, vUV);
#endif
        oColour = vec4(0.0, 0.0, 0.0, vBase.a);
#if Ambient
        oColour.rgb += vBase.rgb * AmbientColor.rgb;
#endif
#if Diffuse
        oColour.rgb += vBase.rgb * LightColor.rgb * max(dot(vN, -LightDir.xyz), 0.0);
#endif
#if Specular
#if HasShaderMap3
        oColour.rgb += LightColor.rgb * texture(NDFMap, vec2(fHalf, 0.5)).r;
#else
        oColour.rgb += LightColor.rgb * pow(fHalf, 32.0);
#endif
#endif
        // Linear fog over the range the renderer gives (start, end).
        float fFog = g_vFogRange.y > g_vFogRange.x
                         ? clamp((vFogDepth - g_vFogRange.x) / (g_vFogRange.y - g_vFogRange.x), 0.0, 1.0)
                         : 0.0;
        oColour.rgb = mix(oColour.rgb, g_vFogColor.rgb, fFog);
    }
}

technique NDFShader < string classname = "NDFShader"; string shadername = "NDFShader"; >
{
    pass P0
    {
        ZEnable = true;
        CullMode = CCW;
        VertexShader = NDFVS;
        PixelShader = NDFPS;
    }
}
