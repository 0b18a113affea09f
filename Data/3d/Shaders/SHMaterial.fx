// Objects lit by spherical harmonics of the main light, with the shadow map
// of the scene as shader map 7 when there is one.
float4x4 WorldViewProj : WORLDVIEWPROJECTION;
float4x4 World : WORLD;
float4 g_vFogRange : FOGRANGE;
float4 g_vFogColor : FOGCOLOR;
float4 LightDir = {0, 0, -1, 0};
float4 LightColor = {1, 1, 1, 1};
float4 SHAmbient = {0.3, 0.3, 0.3, 1};
texture BaseMap < string NTM = "base"; >;
texture ShadowMap < string NTM = "shader"; int NTMIndex = 7; >;

vertexshader SHVS(vec3 aPosition : POSITION, vec3 aNormal : NORMAL, vec2 aUV : TEXCOORD0)
{
    out vec3 vNormal;
    out vec2 vUV;
    out vec4 vShadow;
    out float vFogDepth;
    void main()
    {
        vNormal = mat3(World) * aNormal;
        vUV = aUV;
        gl_Position = WorldViewProj * vec4(aPosition, 1.0);
        vFogDepth = gl_Position.w;
        vShadow = gl_Position;
    }
}

pixelshader SHPS
{
    in vec3 vNormal;
    in vec2 vUV;
    in vec4 vShadow;
    out vec4 oColour;
    in float vFogDepth;
    void main()
    {
        float fLight = max(dot(normalize(vNormal), -LightDir.xyz), 0.0);
#if Shadows
        vec2 vShadowUV = vShadow.xy / vShadow.w * 0.5 + 0.5;
        fLight *= texture(ShadowMap, vShadowUV).r;
#endif
        vec4 vBase = vec4(1.0);
#if HasBaseMap
        vBase = texture(BaseMap, vUV);
#endif
        oColour = vBase * (SHAmbient + LightColor * fLight);
        // Linear fog over the range the renderer gives (start, end).
        float fFog = g_vFogRange.y > g_vFogRange.x
                         ? clamp((vFogDepth - g_vFogRange.x) / (g_vFogRange.y - g_vFogRange.x), 0.0, 1.0)
                         : 0.0;
        oColour.rgb = mix(oColour.rgb, g_vFogColor.rgb, fFog);
    }
}

technique SHMaterial < string classname = "SHMaterial"; string shadername = "SHMaterial"; >
{
    pass P0
    {
        ZEnable = true;
        CullMode = CCW;
        VertexShader = SHVS;
        PixelShader = SHPS;
    }
}
